// The program's user-interface services, as set at start-up, and the default date and time
// formats of headers and footers.
#include "actions/UiServices.h"

#include <cstdio>
#include <ctime>

namespace pagora {

namespace {

// The one services object for the program. It is null until SetUiServices is called, and
// UiServices returns it as it is.
IPGUiServices* services = nullptr;

std::tm LocalTime(std::int64_t secondsSinceEpoch) {
  const auto t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm parts{};
  // If the conversion fails, every field is zero, so the date reads "1900-01-00" and the time
  // "00:00".
  if (!::localtime_r(&t, &parts)) parts = std::tm{};
  return parts;
}
}  // namespace

std::string IsoDate(std::int64_t secondsSinceEpoch) {
  const std::tm t = LocalTime(secondsSinceEpoch);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return text;
}

std::string IsoTime(std::int64_t secondsSinceEpoch) {
  const std::tm t = LocalTime(secondsSinceEpoch);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", t.tm_hour, t.tm_min);
  return text;
}

// The default formats are ISO dates and 24-hour times, whatever the locale.
std::string IPGUiServices::FormatShortDate(std::int64_t secondsSinceEpoch) const { return IsoDate(secondsSinceEpoch); }
std::string IPGUiServices::FormatShortTime(std::int64_t secondsSinceEpoch) const { return IsoTime(secondsSinceEpoch); }

IPGUiServices* UiServices() noexcept { return services; }
void SetUiServices(IPGUiServices* s) noexcept { services = s; }

}  // namespace pagora
