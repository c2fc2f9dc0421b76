// Texts of the form base class in the message language.
#pragma once

#include <string>

// The record-exit question that closing a form with unsaved input asks.
std::string unsaved_changes_question();
