// The procedures through which controls join the form's focus walk.
#pragma once

class CQVControl;
class QVForm;

// Validation on entry: the form validates every control from its qv_lastvld up to the
// control; when one fails, the focus goes back to it (or the nearest active control
// before it). True tells the control to refuse the platform's own focus handling.
bool GotFocusControl(CQVControl& control, QVForm& form);
// Focus on request: gives the control the focus when the form allows focus moves now;
// in every case qv_newlastvld becomes the position just before the control.
void IQVSetFocus(CQVControl& control, QVForm& form);
// Whether the control can take input: false when it is disabled, invisible, read-only
// or zero wide.
bool QVIsActive(const CQVControl& control);
