// The close of a window that stays for the life of the program (the record and data windows):
// a close it refuses minimises it instead, with everything it shows kept; a close it lets
// through closes it.
//
// Threads: the window thread, inside the window's closeEvent.
#pragma once

class QCloseEvent;
class QWidget;

namespace pachislot {

// Refuses `event` and minimises `window` (unless it is minimised already) when `refuse`;
// otherwise accepts it.
void minimiseOnClose(QWidget& window, QCloseEvent& event, bool refuse);

}  // namespace pachislot
