// The word-processor procedures of the office procedure file, over the run's one
// word-processor component (platform/office/word_component.h, where the codes are listed).
// Each answers the component's code for its step (0 done); the option setters,
// qvWRunMacro and qvWMacroReturnValue the component's error read right after.
#pragma once

#include <string>
#include <vector>

#include "platform/names/value.h"
#include "platform/office/word_component.h"

// The run's one component (qvwordinstance), made on first use and kept until the end.
office::WordComponent& QvWordApp();

int qvWOpen(const std::string& file, names::Value& handle);
int qvWClose(double handle);
int qvWShow(double handle);
int qvWHide(double handle);
int qvWSave(double handle);
int qvWSaveAs(double handle, const std::string& file, const std::string& type = "doc", double dostext = 0,
              double linebreaks = 0);
int qvWPut(double handle, const std::string& text, double append = 0);
int qvWGet(double handle, names::Value& text);
int qvWReplace(double handle, const std::string& old_text, const std::string& new_text, double match_case,
               double whole_word);
int qvWPrint(double handle, double preview = 0, double background = 1);
int qvWSpellCheck(double handle);
int qvWReadOnly(bool value);
int qvWTemplate(const std::string& file);
int qvWDspMsg(bool value);
// Up to 25 arguments after the macro's name; macros are never run (office::kNoMacros).
int qvWRunMacro(double handle, const std::string& macro, const std::vector<names::Value>& arguments = {});
int qvWMacroReturnValue(names::Value& value);
int qvWError(names::Value& error);
office::DocxDocument* qvWGetDocument(double handle);
