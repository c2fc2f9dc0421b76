/*
 * Hands over a finished document: the buffer is read after Close.
 */
#include "runtime/qvform/core/request_body.h"

void LoadAndCloseXML(RequestBody& client, xml::Writer& writer) {
  writer.Close();
  client.AddString(writer.BufferContent());
}
