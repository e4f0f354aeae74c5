// The result codes of reading RTF, and their names for messages and logs.
#pragma once

namespace pagora {

enum TPGRTFErrorCode : int {
  rteOK = 0,
  rteGroupUnderflow = 1,  // a '}' without its '{'
  rteNoMemory = 2,        // no group state could be made: out of memory, or nesting too deep
  rteUnclosedGroup = 3,   // the input ended inside open groups
  rteInvalidHex = 4,      // not a hexadecimal digit after \'
  rteBadTable = 5,        // an invalid control-word table entry
  rteBadState = 6,        // an invalid input mode
  rteEndOfFile = 7,       // the input ended inside a control word, a \' escape or \bin data
  rteFileError = 8,       // the file could not be opened
  rteException = 9,       // an unexpected exception while reading
  rtePictureError = 10,   // invalid picture or object data
  rteHandlerError = 11,   // an event handler raised an exception
  rteNotRTF = 12,         // the input does not begin with {\rtf: it is something else
};

[[nodiscard]] const char* RTFErrorName(TPGRTFErrorCode code) noexcept;

}  // namespace pagora
