// The reader's main loop: tokens from the scanner, groups, and the dispatch of control
// words to the handlers of their kind.
#include "formats/RTFReader.h"

#include <fstream>
#include <new>
#include <sstream>

#include "formats/RTFParameterRanges.h"
#include "formats/RTFScanner.h"
#include "formats/RTFSignature.h"

namespace pagora {

// Opens the file in binary mode, so line ends and \bin data reach the scanner byte for byte.
TPGRTFErrorCode TPGRTFReader::ReadFromFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    Reset();
    // A file that cannot be opened still resets the reader, so nothing from an earlier read
    // remains alongside the error code.
    error_ = rteFileError;
    return error_;
  }
  return ReadFromStream(file);
}

TPGRTFErrorCode TPGRTFReader::ReadFromString(std::string_view rtf) {
  // The view is copied into a string the stream owns, so the caller's buffer is not read after
  // this line.
  std::istringstream stream{std::string(rtf)};
  return ReadFromStream(stream);
}

// Every read passes through here. The reader is reset, Run consumes the input, and each way Run
// can fail becomes a code. Only a TStop, which carries its own code, leads to Salvage, so the text
// read so far is delivered. A handler failure or exception inside Salvage then replaces the stop's
// code.
TPGRTFErrorCode TPGRTFReader::ReadFromStream(std::istream& stream) {
  Reset();
  try {
    Run(stream);
  } catch (const TStop& stop) {
    error_ = stop.Code;
    try {
      // Salvage runs while the groups are still open; the stack is cleared only below.
      Salvage();
    } catch (const THandlerFailure&) {
      error_ = rteHandlerError;
    } catch (...) {
      error_ = rteException;
    }
  } catch (const THandlerFailure&) {
    error_ = rteHandlerError;
  } catch (const std::bad_alloc&) {
    error_ = rteNoMemory;
  } catch (...) {
    error_ = rteException;
  }
  // After a stop the innermost open group's state becomes the last state. After a normal end,
  // GroupEnd has already stored it and popped the root, so the depth is 0 here.
  if (groups_.Depth() > 0) lastState_ = groups_.Top();
  groups_.Clear();
  // The scanner lived on Run's stack. Binary checks this pointer for null, so it never reaches a
  // scanner that is gone.
  scanner_ = nullptr;
  return error_;
}

// Returns every member a read builds up to its starting value, so two reads with one reader share
// nothing.
void TPGRTFReader::Reset() {
  groups_.Clear();
  lastState_ = TPGRTFReaderState{};
  fonts_.Clear();
  colors_.clear();
  styles_.clear();
  lists_.clear();
  overrides_.clear();
  picture_ = TPGRTFPicture{};
  pictureTooLarge_ = false;
  object_ = TPGRTFObject{};
  objectInserted_ = shapePictureTaken_ = false;
  numbering_ = TPGRTFMarkerProperties{};
  red_ = green_ = blue_ = 0;
  colorGiven_ = false;
  currentFont_ = -1;
  fontNameDone_ = styleNameDone_ = false;
  pendingText_.clear();
  pendingUnicode_.clear();
  pendingPosition_ = savedPosition_ = rtf_ts_ContinuePara;
  fallbackToSkip_ = 0;
  starPending_ = false;
  codePage_ = DefCodePage;
  copiedCells_ = 0;
  tableDepth_ = tableAlignment_ = 0;
  rootClosed_ = false;
  // -1 means no hex nibble is waiting for its partner.
  hexNibble_ = -1;
  error_ = rteOK;
}

void TPGRTFReader::Run(std::istream& stream) {
  // Progress is reported for inputs above 20480 bytes whose size is known.
  std::uint64_t size = 0;
  // The size is measured only when progress is wanted: seek to the end, take the distance from the
  // start, and seek back.
  if (OnProgress) {
    const auto start = stream.tellg();
    if (start >= 0 && stream.seekg(0, std::ios::end)) {
      const auto end = stream.tellg();
      if (end > start) size = static_cast<std::uint64_t>(end - start);
      stream.seekg(start);
    }
    // Clears any fail state the tell or seek left, so a stream that cannot seek is still read from
    // where it was.
    stream.clear();
  }
  // Inputs of unknown size or of 20480 bytes or fewer report no progress at all, not even starting
  // or ending.
  const bool progress = size > 20480;
  if (progress) Fire(OnProgress, pgprtfprStarting, std::uint8_t{0});
  // The scanner reports bytes read so far. For example, 10000 of 40000 gives 25 percent; the
  // result is capped at 100.
  TRTFScanner scanner(stream, [&](std::uint64_t read) {
    if (progress)
      Fire(OnProgress, pgprtfprRunning, static_cast<std::uint8_t>(std::min<std::uint64_t>(read * 100 / size, 100)));
  });
  // Binary reads \bin data through this pointer while the local scanner exists.
  scanner_ = &scanner;
  // Anything else (a native document opened with the RTF filter, say) would read as an
  // empty document and could then be saved over the file it came from.
  if (!LooksLikeRTF(scanner.Lookahead())) throw TStop{rteNotRTF};
  for (bool done = false; !done;) {
    const TRTFToken t = scanner.Next();
    switch (t.Kind) {
      case TRTFTokenKind::End:
        // The input ended. It is an error only with a group still open; after the root closes, the
        // depth is 0.
        if (groups_.Depth() > 0) throw TStop{rteUnclosedGroup};
        done = true;
        break;
      // The scanner hit the end inside a control word, a \' escape or similar.
      case TRTFTokenKind::Truncated: throw TStop{rteEndOfFile};
      case TRTFTokenKind::GroupStart:
        // A second document after the first one's end is not read.
        if (groups_.Depth() == 0 && rootClosed_) {
          done = true;
          break;
        }
        GroupStart();
        break;
      case TRTFTokenKind::GroupEnd:
        // A '}' with no group open, including one after the root closed.
        if (groups_.Depth() == 0) throw TStop{rteGroupUnderflow};
        GroupEnd();
        break;
      case TRTFTokenKind::ControlWord:
        // While fallbackToSkip_ is positive, each token uses up one unit and is dropped. This
        // includes a whole \bin word, whose bytes are read with an empty sink so they are not
        // scanned as tokens.
        if (fallbackToSkip_ > 0) {
          --fallbackToSkip_;
          if (t.Word == "bin" && t.HasParam && t.Param > 0) scanner.ReadBinary(static_cast<std::uint64_t>(t.Param), {});
          break;
        }
        ControlWord(t.Word, t.HasParam, t.Param);
        break;
      case TRTFTokenKind::ControlSymbol:
        if (fallbackToSkip_ > 0) {
          --fallbackToSkip_;
          break;
        }
        ControlSymbol(t.Byte);
        break;
      case TRTFTokenKind::BadHex:
        // A bad hex escape is ignored outside groups and in skipped destinations, and uses up a
        // fallback unit. Anywhere else it ends the read.
        if (groups_.Depth() == 0 || Skipping()) break;
        if (fallbackToSkip_ > 0) {
          --fallbackToSkip_;
          break;
        }
        throw TStop{rteInvalidHex};
      case TRTFTokenKind::HexByte:
      case TRTFTokenKind::Text:
        // Bytes outside any group are ignored.
        if (groups_.Depth() == 0) break;
        if (fallbackToSkip_ > 0) {
          --fallbackToSkip_;
          break;
        }
        Character(t.Byte);
        break;
    }
  }
  // Reached only when the loop ends without a stop, so a failed read never reports ending.
  if (progress) Fire(OnProgress, pgprtfprEnding, std::uint8_t{0});
}

// After an error or at the end of a truncated input: what was read so far is delivered,
// and open tables are closed, so that a consumer never keeps a half-open structure.
void TPGRTFReader::Salvage() {
  // Nothing is salvaged when no group is open, or when the stop came from a failed handler, so
  // that handler is not called again.
  if (groups_.Depth() == 0 || error_ == rteHandlerError) return;
  while (groups_.Depth() > 1 && S().Destination != rtdNormal) groups_.Pop();
  // If even the outermost group is not in normal text, no text is flushed, but open tables are
  // still closed.
  if (S().Destination == rtdNormal) Flush(TFlush::Split);
  CloseAllTables();
}

// The new group starts as a copy of its parent. Past the depth limit the read ends.
void TPGRTFReader::GroupStart() {
  if (!groups_.Push()) throw TStop{rteNoMemory};
  // A group boundary ends any remaining fallback and any pending \*.
  fallbackToSkip_ = 0;
  starPending_ = false;
  // The copy carries the parent's destination, so a group opened directly inside the style sheet
  // starts a new entry.
  if (S().Destination == rtdStyleSheet) StartStyleEntry();
}

void TPGRTFReader::GroupEnd() {
  fallbackToSkip_ = 0;
  starPending_ = false;
  // The root group closes.
  if (groups_.Depth() == 1) {
    // The document ends: its text and its tables end with it, while the state is there for
    // the handlers to read.
    // A last paragraph end with nothing after it (after a table's last row, say) makes
    // an empty paragraph outside any table.
    if (pendingText_.empty() && pendingUnicode_.empty()) S().Para.InTable = false;
    if (S().Destination == rtdNormal) Flush(TFlush::Plain);
    CloseAllTables();
    UpdateMarker();
    // Taken after the tables close and the marker updates, and before the pop, so the last state
    // is the root's final state.
    lastState_ = S();
    groups_.Pop();
    // Makes a later '{' at depth 0 end the read instead of starting a second document.
    rootClosed_ = true;
    return;
  }
  const TPGRTFReaderState& inner = S();
  // The stack holds at least two groups here, so Parent is not null.
  const TPGRTFReaderState& outer = *groups_.Parent();
  // Text of the closing group is delivered with the closing group's properties.
  if (inner.Destination == rtdNormal && (inner.Char != outer.Char || inner.Field != outer.Field ||
                                         inner.HeaderFooter != outer.HeaderFooter || outer.Destination != rtdNormal))
    Flush(TFlush::Split);
  // Moved out before the pop so EndOfDestination can read the closed group's state while S()
  // becomes the enclosing group.
  TPGRTFReaderState closed = std::move(S());
  groups_.Pop();
  // A destination ends only where the enclosing group has a different one. Nested groups inside a
  // picture, say, do not end it.
  if (closed.Destination != S().Destination) EndOfDestination(closed, S());
  // Leaving a header or footer group fires the handler with false. The text position then returns
  // to savedPosition_. The returned supported flag is not used here.
  if (closed.HeaderFooter != S().HeaderFooter && closed.HeaderFooter != rtf_hf_MainText) {
    bool supported = true;
    Fire(OnHeaderFooter, closed.HeaderFooter, false, supported);
    pendingPosition_ = savedPosition_;
  }
}

// Finishes the destination the closed group held; outer is now the current group and may be
// changed.
void TPGRTFReader::EndOfDestination(const TPGRTFReaderState& closed, TPGRTFReaderState& outer) {
  switch (closed.Destination) {
    case rtdFontTable:
      fonts_.StripCharsetSuffixes();
      // After the font table, a character font still at -1 takes the index of the \deff font.
      if (outer.Char.FontIndex < 0) outer.Char.FontIndex = FontIndexOf(outer.DefFont);
      break;
    case rtdStyleEntry:
      // An entry index of -1, or one past the entries kept, is ignored. Otherwise the entry gets
      // the properties in effect at its group's end.
      if (closed.StyleEntry >= 0 && closed.StyleEntry < static_cast<int>(styles_.size())) {
        TPGRTFStyleSheetEntry& e = styles_[static_cast<std::size_t>(closed.StyleEntry)];
        e.Char = closed.Char;
        e.Para = closed.Para;
      }
      break;
    case rtdPicture: EndPicture(); break;
    case rtdObjectData: EndObjectData(); break;
    case rtdFieldInstruction:
      if (closed.Field) EndFieldInstruction(*closed.Field);
      break;
    // The numbering collected in the \pn group goes to the enclosing paragraph.
    case rtdParaNumbering: outer.Para.Marker = numbering_; break;
    case rtdListName:
    case rtdListLevel:
    case rtdLevelText:
    case rtdLevelNumbers: EndListDestination(closed); break;
    default: break;
  }
}

// Each control word consumes a pending \*. An unknown word after \* makes its group skipped; an
// unknown word without it is ignored.
void TPGRTFReader::ControlWord(std::string_view word, bool hasParam, int param) {
  if (groups_.Depth() == 0) return;
  const bool star = starPending_;
  starPending_ = false;
  const TRTFControlWord* w = FindControlWord(word);
  if (w == nullptr) {
    if (star) S().Destination = rtdSkip;
    return;
  }
  // In a skipped destination only \bin is acted on, so its raw bytes are read and dropped rather
  // than scanned as tokens.
  if (Skipping()) {
    if (w->Kind == TRTFWordKind::Special && w->Word() == TRTFWord::bin) Binary(hasParam ? param : 0);
    return;
  }
  Dispatch(*w, hasParam, param);
}

// A control symbol is looked up as a one-letter word. It also cancels a pending \*.
void TPGRTFReader::ControlSymbol(unsigned char c) {
  if (groups_.Depth() == 0) return;
  // Not NUL-terminated: the view below is given its length of 1.
  const char name[1] = {static_cast<char>(c)};
  starPending_ = false;
  const TRTFControlWord* w = FindControlWord(std::string_view(name, 1));
  if (w == nullptr || Skipping()) return;
  Dispatch(*w, false, 0);
}

// Only property words have their parameter clamped. For example, \fs99999 gives 3276, \b5 gives 1
// and \cellx-999999 gives -126720. Other kinds get the raw value.
void TPGRTFReader::Dispatch(const TRTFControlWord& w, bool hasParam, int param) {
  TPGRTFReaderState& s = S();
  const TRTFDestination d = s.Destination;
  const int value = w.Kind == TRTFWordKind::Property ? ClampRTFParameter(w.Word(), w.Value(hasParam, param))
                                                     : w.Value(hasParam, param);
  switch (w.Kind) {
    // Outside normal text only bytes below 128, other than line feed and carriage return, are
    // passed on. Any other character word is dropped there.
    case TRTFWordKind::Character:
      if (d == rtdNormal) {
        // Characters that words give above 127 are Unicode: as bytes they would mean
        // something else in another code page.
        if (w.Handler == 149) {
          UnicodeCharacter(0x2022);
        } else if (w.Handler == 160) {
          UnicodeCharacter(0x00A0);
        } else {
          NormalCharacter(w.Handler);
        }
      } else if (w.Handler != 10 && w.Handler != 13 && w.Handler < 128) {
        Character(static_cast<unsigned char>(w.Handler));
      }
      return;
    case TRTFWordKind::UnicodeCharacter: UnicodeCharacterWord(w); return;
    case TRTFWordKind::Destination: Destination(w.Word()); return;
    case TRTFWordKind::Special:
      if (w.Word() == TRTFWord::bin) {
        Binary(hasParam ? param : 0);
      } else {
        // Any other special word marks the next control word as starred.
        starPending_ = true;
      }
      return;
    case TRTFWordKind::Property: break;
  }
  const TRTFWord word = w.Word();
  switch (w.Group) {
    case TRTFWordGroup::Char:
      // In the font table \f names the entry being defined rather than changing the character
      // font. Likewise \cs and \s in a style entry, and \ls in a list override.
      if (d == rtdFontTable && word == TRTFWord::f) {
        FontTableWord(word, value);
      } else if (d == rtdStyleEntry && word == TRTFWord::cs) {
        StyleWord(word, value);
      } else {
        if (d == rtdListLevel) {
          if (TPGRTFListLevel97* level = CurrentLevel()) {
            if (word == TRTFWord::fs) level->SizeGiven = true;
            if (word == TRTFWord::f) level->FontGiven = true;
          }
        }
        // The change is made on a copy and compared. Pending text is then flushed with the old
        // properties first, and a word that changes nothing flushes nothing.
        TPGRTFCharProperties changed = s.Char;
        CharWord(changed, word, value, hasParam);
        if (changed != s.Char) {
          if (d == rtdNormal) Flush(TFlush::Split);
          S().Char = changed;
        }
      }
      return;
    case TRTFWordGroup::Para:
      if (d == rtdStyleEntry && word == TRTFWord::s) {
        StyleWord(word, value);
      } else if (d == rtdListOverride && word == TRTFWord::ls) {
        ListWord(word, value);
      } else {
        ParaWord(word, value);
      }
      return;
    case TRTFWordGroup::Border: BorderWord(word, value); return;
    case TRTFWordGroup::Section: SectionWord(word, value); return;
    case TRTFWordGroup::Document: DocumentWord(word, value); return;
    case TRTFWordGroup::Text: TextWord(word, value, hasParam); return;
    // Font, colour, style, picture and object words count only inside their own destination;
    // elsewhere they are ignored.
    case TRTFWordGroup::Font:
      if (d == rtdFontTable) FontTableWord(word, value);
      return;
    case TRTFWordGroup::Color:
      if (d == rtdColorTable) ColorWord(word, value);
      return;
    case TRTFWordGroup::Style:
      if (d == rtdStyleEntry) StyleWord(word, value);
      return;
    case TRTFWordGroup::Picture:
      if (d == rtdPicture) PictureWord(word, value);
      return;
    case TRTFWordGroup::Object:
      if (d == rtdObject) ObjectWord(word, value);
      return;
    case TRTFWordGroup::Numbering: NumberingWord(word, value); return;
    case TRTFWordGroup::List: ListWord(word, value); return;
    case TRTFWordGroup::Table: TableWord(word, value); return;
    case TRTFWordGroup::None:
    case TRTFWordGroup::Destination: return;
  }
}

// \binN: N raw bytes follow. They are read in pieces as they come, so a large N costs
// nothing before the bytes are there; an input that ends first ends the read.
void TPGRTFReader::Binary(int count) {
  // A count of 0 or less, or no scanner, reads nothing.
  if (count <= 0 || scanner_ == nullptr) return;
  const TRTFDestination d = S().Destination;
  // Other destinations leave the sink empty, so the bytes are read and dropped.
  std::function<void(std::string_view)> sink;
  if (d == rtdPicture) {
    sink = [this](std::string_view b) { DataBytes(b, picture_.Data, pictureTooLarge_); };
  } else if (d == rtdObjectData) {
    sink = [this](std::string_view b) { DataBytes(b, object_.Data, object_.DataTooLarge); };
  } else if (d == rtdNormal) {
    sink = [this](std::string_view b) {
      for (const char c : b) Character(static_cast<unsigned char>(c));
    };
  }
  // The bytes come in pieces, so a large count allocates nothing before its bytes arrive. Fewer
  // bytes than wanted means the input ended inside the data.
  const auto wanted = static_cast<std::uint64_t>(count);
  if (scanner_->ReadBinary(wanted, sink) < wanted) throw TStop{rteEndOfFile};
}

}  // namespace pagora
