// The shared variable qv_frmtbar: the form toolbar (a QVFrmToolBar) that an application's
// program makes for its forms, or nullptr while there is none. Whoever makes the toolbar
// puts it here; QVForm::DestroyFrmTBar releases it.
#pragma once

#include <QPointer>
#include <QToolBar>

QPointer<QToolBar>& qv_frmtbar();
