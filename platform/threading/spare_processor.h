// Start-up work put on threads of its own (fontconfig's configuration, the display's
// connection) runs at once only on a processor of its own.
#pragma once

#include <thread>

namespace threading {

// A new thread starts on its maker's processor, and the scheduler may leave it there: the maker,
// busy with its own part of start-up, then holds the thread back until it waits. Moved to another
// processor (when the process may use one), the two really run at once.
void KeepOffThisProcessor(std::thread& thread);

}  // namespace threading
