/*
 * Ties the help topic to the focus; leaving a cell skips the inherited Enter binding.
 */
#include "runtime/qvform/entry/cqveditboxsf.h"

#include "runtime/qvform/entry/help_topic.h"

CQVEditBoxSf::CQVEditBoxSf(forms::Container* parent) : CQVEditBox(parent) { declare(*this); }

void CQVEditBoxSf::GotFocus() { set_help_topic(HelpContextID); }

void CQVEditBoxSf::QVLostFocus() { set_help_topic(0); }
