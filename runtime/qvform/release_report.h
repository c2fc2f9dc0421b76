// The clean-up at the end of a report.
#pragma once

// Empties the status toolbar's message panel. When no form is left open (toolbars are no
// forms), also releases the status toolbar and ends the application once control returns
// to the event loop: through the shutdown hook when one is installed, otherwise with
// status 0.
void ReleaseReport();
