// The exception raised for programming errors on library objects, and the fixed
// English messages it carries.
#pragma once

#include <stdexcept>
#include <string>

namespace pagora {

// Derives from std::runtime_error, so a handler for std::runtime_error or std::exception also
// catches it, and what() returns the message passed in.
class EPagoraError : public std::runtime_error {
public:
  // Explicit, so a string never turns into this exception by implicit conversion; a msg constant
  // passed here becomes a std::string.
  explicit EPagoraError(const std::string& message) : std::runtime_error(message) {}
};

namespace msg {
// Each message is an inline constexpr pointer to a string literal, so every file that includes
// this header shares one definition and the text needs no allocation until an exception is built
// from it.
inline constexpr const char* ItemIndexOutOfBounds = "Item index is out of bounds";
inline constexpr const char* CheckpointAlreadyExists = "Checkpoint already exists";
inline constexpr const char* ParameterCantBeNil = "Parameter can't be NIL";
inline constexpr const char* CantGetSetInfo = "Can't get or set this kind of information for this item";
inline constexpr const char* CantPerformUnicode = "Can't perform Unicode operation";
inline constexpr const char* NotSupportedInEditor = "Not supported in editor";
inline constexpr const char* SharedItemsReadOnly = "The items of a printable copy cannot be changed";
inline constexpr const char* TagsTypesMismatch = "Can't assign Pagora to Pagora - tags types mismatch";
inline constexpr const char* CantRegisterItemType =
    "Can't register Pagora item type - this StyleNo is already registered";
inline constexpr const char* InvalidCaretPosition =
    "Invalid caret position. Please contact the developer, if you can reproduce this problem";
inline constexpr const char* CheckpointError = "Checkpoint error";
inline constexpr const char* UndoBufferEmpty = "Undo buffer is empty";
inline constexpr const char* CantModifyEmptyUndoList = "Can't modify empty undo list";
inline constexpr const char* IncorrectAddingIntoUndoList = "Incorrect adding into undo list";
inline constexpr const char* UndoError = "Undo error";
}  // namespace msg

}  // namespace pagora
