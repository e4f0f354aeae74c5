// Edits documents with operations decoded from arbitrary bytes, as a user at the keyboard
// and the toolbar would: a small built-in document with protected styles, lists and
// breaks, and a document read from the input's native-format part. The document must keep
// its structure after every operation, and undoing everything must give back the document
// as it began, redoing everything the document as it ended. The second document groups its
// typing into undo steps by words, its clock moving on by pauses of up to a second and a
// quarter between operations.
//
// Input: native-format bytes, the separator "\x01OPS\x01", then the operations (without
// the separator, all of it is operations and the second document is empty). Setting
// PAGORA_FUZZ_PRINT_SCRIPT prints each operation as it is applied, as an editing script line
// ("paste N" stands for pasting kPastedTexts[N], "limit N" for setting the undo limit to N).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "editing/EditScript.h"
#include "editing/EditingTestSupport.h"
#include "graphics/Pictures.h"
#include "model/DocumentCheck.h"
#include "tables/CellCursorEdit.h"
#include "tables/NestedGridChange.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"
#include "tables/TableScript.h"

using namespace pagora;

namespace {

constexpr std::string_view kSeparator("\x01OPS\x01", 5);
constexpr int kMaxOperations = 200;

// What each keystroke of "type" may be: Latin, accented, other scripts, a surrogate pair,
// combining marks alone and after a letter, a zero-width joiner, a tab. UTF-8.
const char* const kTypedTexts[] = {
    "a",
    "Z",
    " ",
    "7",
    ".",
    "\t",
    "\xC3\xA9" /* é */,
    "\xC3\x9F" /* ß */,
    "\xD0\xB6" /* ж */,
    "\xE4\xB8\xAD" /* 中 */,
    "\xD8\xB9" /* ع */,
    "\xD7\xA9" /* ש */,
    "\xF0\x9F\x98\x80" /* U+1F600 */,
    "\xF0\x9D\x90\x80" /* U+1D400 */,
    "\xCC\x81" /* combining acute */,
    "e\xCC\x88" /* e + diaeresis */,
    "\xE2\x80\x8D" /* ZWJ */,
    "\xE2\x82\xAC" /* € */,
};
// Pasted text: line breaks of every kind and scripts the style may lack.
const char16_t* const kPastedTexts[] = {u"one\r\ntwo", u"\n", u"a\rb\nc", u"\u00E9\u4E2D\r\n\r\n\U0001F600x", u""};
const char* const kKeys[] = {"Left",   "Right",    "Up",    "Down",      "Home",   "End",
                             "PageUp", "PageDown", "Enter", "Backspace", "Delete", "Tab"};
const char* const kFontStyles[] = {"bold", "italic", "underline"};

// The built-in document (see TEditorFixture::Load): styles of every kind, protected text,
// a list, a line break, a page break and a break line.
const std::vector<std::string> kBuiltIn = {
    "0:plain text|1:bold",
    "p1:2:unicode|3:locked|4:glued",
    "*0:first item",
    "*0:second",
    ">0:after a line break",
    "^0:after a page break",
    "#",
    "p4:0:read only",
    "p2:5:next is bold",
    "6:",
};

class TReader {
public:
  explicit TReader(std::string_view bytes) : bytes_(bytes) {}
  [[nodiscard]] bool AtEnd() const { return at_ >= bytes_.size(); }
  std::uint8_t Byte() { return AtEnd() ? 0 : static_cast<std::uint8_t>(bytes_[at_++]); }
  int Word() { return Byte() | (Byte() << 8); }

private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The next operation, as an editing script line, a paste ("paste N") or a new undo limit
// ("limit N", -1 unlimited).
std::string DecodeOperation(TReader& in) {
  const std::uint8_t kind = in.Byte();
  // A grid change to a table nested in a cell that is not being edited, which the editor of
  // the whole document records and undoes by the cell's path.
  if (kind == 223)
    return "nested " + std::to_string(in.Byte() % 7) + " " + std::to_string(in.Byte()) + " " +
           std::to_string(in.Byte());
  // An edit through a text cursor in a closed cell at any depth, recorded by the editor of the
  // whole document with the cell's path.
  if (kind == 222)
    return "cellcursor " + std::to_string(in.Byte()) + " " + std::to_string(in.Byte() % 13) + " " +
           std::to_string(in.Word()) + " " + std::to_string(in.Word());
  // One operation in eight works on tables: making one, editing in its cells, changing its grid.
  if (kind >= 224) {
    auto small = [&](int n) { return std::to_string(in.Byte() % n); };
    switch (in.Byte() % 9) {
      case 0: return "table " + std::to_string(1 + in.Byte() % 3) + " " + std::to_string(1 + in.Byte() % 3);
      case 1:
      case 2: return "cell " + small(4) + " " + small(4);
      case 3: return "selectcells " + small(4) + " " + small(4) + " " + small(4) + " " + small(4);
      case 4: return "merge";
      case 5: return "split " + std::to_string(1 + in.Byte() % 2) + " " + std::to_string(1 + in.Byte() % 3);
      case 6: return (in.Byte() & 1) ? "insertrow above" : "insertrow below";
      case 7: return (in.Byte() & 1) ? "insertcol left" : "insertcol right";
      default: return (in.Byte() & 1) ? "deleterows" : "deletecols";
    }
  }
  switch (kind % 15) {
    case 0:
    case 1:
    case 2: return std::string("type ") + kTypedTexts[in.Byte() % std::size(kTypedTexts)];
    case 3:
    case 4: {
      const std::uint8_t k = in.Byte();
      return std::string("key ") + ((k & 0x40) ? "Shift+" : "") + ((k & 0x80) ? "Ctrl+" : "") +
             kKeys[(k & 0x3F) % std::size(kKeys)];
    }
    case 5: return "caret " + std::to_string(in.Word()) + " " + std::to_string(in.Byte());
    case 6:
      return "select " + std::to_string(in.Word()) + " " + std::to_string(in.Byte()) + " " + std::to_string(in.Word()) +
             " " + std::to_string(in.Byte());
    case 7: return "selectall";
    case 8: return kFontStyles[in.Byte() % std::size(kFontStyles)];
    case 9: return "parastyle " + std::to_string(in.Byte() % 6);
    case 10: return "pagebreak";
    case 11: return "undo";
    case 12: return "redo";
    case 13: return "limit " + std::to_string(static_cast<int>(in.Byte() % 5) - 1);
    default: return "paste " + std::to_string(in.Byte() % std::size(kPastedTexts));
  }
}

// Positions are taken modulo the document: an item number modulo the items, an offset
// modulo the item's places (0 .. length + 1).
std::string FitToDocument(const std::string& op, const TPGEditPGData& d) {
  if (!op.starts_with("caret ") && !op.starts_with("select ")) return op;
  std::vector<int> v;
  std::size_t at = op.find(' ');
  while (at != std::string::npos) {
    v.push_back(std::atoi(op.c_str() + at + 1));
    at = op.find(' ', at + 1);
  }
  const int count = std::max(d.CountItems(), 1);
  std::string out = op.substr(0, op.find(' '));
  for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
    const int item = v[k] % count;
    const int places = d.CountItems() == 0 ? 1 : d.EndOffset(item) + 2;
    out += " " + std::to_string(item) + " " + std::to_string(v[k + 1] % places);
  }
  return out;
}

// Every item's kind, styles, flags and stored text.
std::string Snapshot(const TCustomPGData& d) {
  std::string s;
  for (int i = 0; i < d.CountItems(); ++i) {
    const TCustomPGItemInfo& item = d.ItemAt(i);
    s += std::to_string(item.StyleNo) + "/" + std::to_string(item.ParaNo) + "/" + std::to_string(item.Flags().Raw()) +
         ":";
    if (item.IsText()) s += d.TextOf(i);
    s += '\n';
    // Documents held in the item (table cells), each in braces.
    for (const TCustomPGData* sub : item.SubDocuments())
      if (sub) s += "{\n" + Snapshot(*sub) + "}\n";
  }
  return s;
}

bool IsTableOperation(const std::string& op) {
  for (const char* name :
       {"table ", "cell ", "selectcells ", "merge", "split ", "insertrow ", "insertcol ", "deleterows", "deletecols"})
    if (op.starts_with(name)) return true;
  return false;
}

// Table operations stop where they could take the document beyond this many cells. Work on
// a table is linear in its cells (the table benchmarks measure it), but each grid change lays
// the whole table out again, and a few splits reach the table limit of 100,000 cells: under
// the sanitizers a unit of such operations takes minutes. The fuzzer looks for faults, and
// finds them in small tables as well.
constexpr int kMaxFuzzedCells = 256;

// Every cell, nested tables' cells included.
int CellsIn(const TCustomPGData& d) {
  int cells = 0;
  for (int i = 0; i < d.CountItems(); ++i) {
    std::vector<TCustomPGData*> held;
    d.ItemAt(i).AppendSubDocuments(held);
    for (const TCustomPGData* sub : held)
      if (sub) cells += 1 + CellsIn(*sub);
  }
  return cells;
}

// The most cells the document may hold after op: a split multiplies the cells of its table at
// most by its parts, a new row or column at most doubles them, a new table adds its own.
long long CellsAfter(const std::string& op, int cells) {
  int a = 0, b = 0;
  if (std::sscanf(op.c_str(), "split %d %d", &a, &b) == 2) return static_cast<long long>(cells) * a * b;
  if (op.starts_with("insertrow ") || op.starts_with("insertcol ") || op.starts_with("nested 0 ") ||
      op.starts_with("nested 1 "))
    return 2LL * cells;
  if (std::sscanf(op.c_str(), "table %d %d", &a, &b) == 2) return cells + static_cast<long long>(a) * b;
  return cells;
}

bool PrintScript() {
  static const bool print = std::getenv("PAGORA_FUZZ_PRINT_SCRIPT") != nullptr;
  return print;
}

[[noreturn]] void Fail(const char* which, const std::string& why, const std::vector<std::string>& script) {
  std::fprintf(stderr, "%s document: %s\nafter:\n", which, why.c_str());
  for (const std::string& line : script) std::fprintf(stderr, "  %s\n", line.c_str());
  std::abort();
}

void Check(const TPGEditPGData& d, const char* which, const std::vector<std::string>& script) {
  std::string why;
  if (!CheckDocumentStructure(d, &why)) Fail(which, "broken structure: " + why, script);
  const TPGItemPosition caret = d.Caret(), anchor = d.SelectionAnchor();
  for (const TPGItemPosition p : {caret, anchor})
    if (d.CountItems() > 0 &&
        (p.Item < 0 || p.Item >= d.CountItems() || p.Offset < d.FirstOffset(p.Item) || p.Offset > d.EndOffset(p.Item)))
      Fail(which, "caret or anchor outside the document", script);
}

// "nested K A B": grid change K on the first nested table, every cell closed.
void ApplyNested(test::TEditorFixture& f, const std::string& op) {
  int kind = 0, a = 0, b = 0;
  if (std::sscanf(op.c_str(), "nested %d %d %d", &kind, &a, &b) != 3) return;
  const TPGTableItemInfo* t = test::ChangeNestedGrid(f.editor, kind, a, b);
  if (t && PrintScript()) std::fprintf(stderr, "  the nested table has %d x %d slots\n", t->RowCount(), t->ColCount());
}

// limited: set once an undo limit may have dropped groups.
void Apply(test::TEditorFixture& f, const std::string& decoded, const char* which, std::vector<std::string>& script,
           bool& limited) {
  TPGEditPGData& d = f.Data();
  const std::string op = FitToDocument(decoded, d);
  script.push_back(op);
  f.host.TickMs += 250 * (script.size() % 6);
  if (PrintScript()) std::fprintf(stderr, "%s: %s\n", which, op.c_str());
  if (CellsAfter(op, CellsIn(d)) > kMaxFuzzedCells) {
    script.back() = "# " + op + " (the document has cells enough)";
    return;
  }
  if (op.starts_with("limit ")) {
    const int limit = std::atoi(op.c_str() + 6);
    f.editor.SetUndoLimit(limit);
    limited = limited || limit >= 0;
  } else if (op.starts_with("nested ")) {
    ApplyNested(f, op);
  } else if (op.starts_with("cellcursor ")) {
    int cell = 0, kind = 0, a = 0, b = 0;
    if (std::sscanf(op.c_str(), "cellcursor %d %d %d %d", &cell, &kind, &a, &b) == 4) {
      const std::string edit = test::EditClosedCell(f.editor, cell, kind, a, b);
      if (PrintScript() && !edit.empty()) std::fprintf(stderr, "  %s\n", edit.c_str());
    }
  } else if (op.starts_with("paste ")) {
    d.EnsureDocumentNotEmpty();
    d.InsertTextAtCaretW(kPastedTexts[std::atoi(op.c_str() + 6)]);
  } else {
    std::string message;
    // A table line finding no table or no such cell is refused, like any edit the place refuses.
    if (!RunEditOperation(f.editor, op, message) && !IsTableOperation(op))
      Fail(which, "not an operation: " + message, script);
  }
  Check(d, which, script);
}

// Undoes everything, then redoes everything, checking that each end comes back (the
// beginning only when no undo limit dropped a step).
void CheckUndoRedo(test::TEditorFixture& f, const std::string& before, bool limited, const char* which,
                   std::vector<std::string>& script) {
  TPGEditPGData& d = f.Data();
  // An open cell editor gives its content and history back first.
  f.editor.CloseInplaceEditor();
  const std::string after = Snapshot(d);
  d.RedoStack.Clear();  // what was undone last is not part of the document as it ended
  int undone = 0;
  for (; f.editor.UndoAvailable() && undone < 10 * kMaxOperations; ++undone) {
    f.editor.UndoLastGroup();
    Check(d, which, script);
  }
  f.editor.CloseInplaceEditor();
  script.push_back("# undo all (" + std::to_string(undone) + ")");
  if (!limited && Snapshot(d) != before)
    Fail(which, "undoing everything does not give back the document\n" + Snapshot(d), script);
  for (int redone = 0; redone < undone && f.editor.RedoAvailable(); ++redone) {
    f.editor.RedoLastGroup();
    Check(d, which, script);
  }
  f.editor.CloseInplaceEditor();
  script.push_back("# redo all");
  if (Snapshot(d) != after) Fail(which, "redoing everything does not give back the edited document", script);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterAllGraphicClasses();
    RegisterTableItemType();  // documents with tables are edited around and through them
    RegisterTableScriptOperations();
    return true;
  }();
  (void)registered;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t separator = input.find(kSeparator);
  const std::string_view pgf = separator == std::string_view::npos ? std::string_view() : input.substr(0, separator);
  const std::string_view ops = separator == std::string_view::npos ? input
                                                                   : input.substr(separator + kSeparator.size());

  test::TEditorFixture builtIn;
  builtIn.Load(kBuiltIn);
  test::TEditorFixture read;
  read.editor.SetUndoGroupMode(pgugWords);
  if (!pgf.empty()) {
    (void)read.editor.LoadPGFFromStream(pgf);
    TPGEditPGData& d = read.Data();
    if (CellsIn(d) > kMaxFuzzedCells) d.Clear();
    read.editor.Format();
    if (d.CountItems() > 0) d.SetCaret(0, d.FirstOffset(0));
    d.ClearUndoHistory();
  }
  std::vector<std::string> scriptBuiltIn, scriptRead;
  Check(builtIn.Data(), "built-in", scriptBuiltIn);
  Check(read.Data(), "read", scriptRead);
  // Making an empty document editable is not an edit undo takes back.
  builtIn.Data().EnsureDocumentNotEmpty();
  read.Data().EnsureDocumentNotEmpty();
  const std::string beforeBuiltIn = Snapshot(builtIn.Data()), beforeRead = Snapshot(read.Data());

  TReader in(ops);
  bool limited = false;
  for (int n = 0; n < kMaxOperations && !in.AtEnd(); ++n) {
    const std::string op = DecodeOperation(in);
    Apply(builtIn, op, "built-in", scriptBuiltIn, limited);
    Apply(read, op, "read", scriptRead, limited);
  }
  CheckUndoRedo(builtIn, beforeBuiltIn, limited, "built-in", scriptBuiltIn);
  CheckUndoRedo(read, beforeRead, limited, "read", scriptRead);
  return 0;
}
