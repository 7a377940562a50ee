#include <QtGlobal>
#include <ctime>

namespace {

// The exchange tests see a workstation in Berlin, whatever zone the machine is
// in: set before main, so every local time of the program follows it.
const bool kBerlinWorkstation = [] {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

}  // namespace
