// The program's user-interface services, as set at start-up.
#include "actions/UiServices.h"

namespace pagora {

namespace {
IPGUiServices* services = nullptr;
}  // namespace

IPGUiServices* UiServices() noexcept { return services; }
void SetUiServices(IPGUiServices* s) noexcept { services = s; }

}  // namespace pagora
