// Names of the RTF reader's result codes.
#include "formats/RTFErrors.h"

namespace pagora {

// Gives each result code its enumerator's own spelling, for messages and logs.
const char* RTFErrorName(TPGRTFErrorCode code) noexcept {
  switch (code) {
    case rteOK: return "rteOK";
    case rteGroupUnderflow: return "rteGroupUnderflow";
    case rteNoMemory: return "rteNoMemory";
    case rteUnclosedGroup: return "rteUnclosedGroup";
    case rteInvalidHex: return "rteInvalidHex";
    case rteBadTable: return "rteBadTable";
    case rteBadState: return "rteBadState";
    case rteEndOfFile: return "rteEndOfFile";
    case rteFileError: return "rteFileError";
    case rteException: return "rteException";
    case rtePictureError: return "rtePictureError";
    case rteHandlerError: return "rteHandlerError";
    case rteNotRTF: return "rteNotRTF";
  }
  // Reached only for an int value outside the enumeration that was cast to the type, since the
  // switch names every enumerator.
  return "unknown";
}

}  // namespace pagora
