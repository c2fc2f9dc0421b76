// What the office components' windows share: a window of its own kept above the main
// window, and printing a laid-out text on the default printer or through a preview.
#pragma once

#include <QTextDocument>
#include <QWidget>
#include <string>

// Makes widget a window of its own above the main window, freed when it is closed.
void make_viewer_window(QWidget& widget);

// Prints the document under the file's name; false when no printer could print it.
bool print_text_document(QTextDocument& document, const std::string& file, bool preview);

// A caller's number (a handle, row or column) as an int; a number no int holds names
// nothing (0).
int whole_number(double n);
