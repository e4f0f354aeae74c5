// messages: registers the languages, selects the one asked for, and writes names or table as JSON.
#include "MessagesCommand.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "JsonWriter.h"
#include "actions/LanguageCharsets.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "platform/PagoraError.h"

namespace pagora::cli {

namespace {

void WriteLanguageNames(JsonWriter& json) {
  std::vector<std::string> names;
  // ListLanguages fills the vector with the names of the registered languages.
  ListLanguages(names);
  json.BeginArray();
  for (const std::string& name : names) json.String(name);
  json.EndArray();
}

void WriteCurrentLanguage(JsonWriter& json) {
  const TFontCharset charset = CurrentLanguageCharset();
  json.BeginObject();
  json.StringField("language", CurrentLanguageName());
  json.IntField("charset", charset);
  json.IntField("codePage", LanguageCodePage(charset));
  json.BoolField("rightToLeft", IsRightToLeftCharset(charset));
  json.Key("messages");
  json.BeginArray();
  // The messages go out in number order, so an entry's array index is its message number.
  for (std::size_t number = 0; number < kMessageCount; ++number)
    json.String(LanguageMessagePChar(static_cast<std::uint16_t>(number)));
  json.EndArray();
  json.EndObject();
}

}  // namespace

int RunMessages(const CliArgs& args, std::ostream& out, std::ostream& err) {
  RegisterLanguages();
  if (args.language) {
    try {
      // Any EPagoraError from the selection is reported as a usage error about an unknown name.
      SelectLanguage(*args.language);
    } catch (const EPagoraError&) {
      throw UsageError("unknown language '" + *args.language +
                       "'; 'pagora-cli messages' lists the names (letter case counts)");
    }
  }
  // Cleared so that a value left over from registration or selection is not reported as the cause
  // of a failed write.
  errno = 0;
  JsonWriter json(out);
  if (args.language) WriteCurrentLanguage(json);
  else WriteLanguageNames(json);
  json.Finish();
  out.flush();
  // The stream is checked once, after the flush, so a failure at any earlier write is caught here.
  if (!out) {
    err << "pagora-cli: cannot write to standard output: " << (errno != 0 ? std::strerror(errno) : "write error")
        << '\n';
    return kExitFileError;
  }
  return kExitOk;
}

}  // namespace pagora::cli
