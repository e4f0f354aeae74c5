// Writing and reading a table through the component stream: property tables for the
// table, its cells and the wrappers, and the custom cells list.
#include "tables/TableStream.h"

#include <cstdint>

#include "graphics/Graphic.h"

#include "model/DataOwner.h"
#include "model/PGFFormat.h"
#include "platform/PagoraError.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {

// Reported when the cells list ends before every cell has been read, or still has entries after
// the last one.
constexpr const char* kWrongEndOfCells = "Wrong end of cells list";

// The root object of the stream. Its class's properties are the table's own properties as one
// nested object, the cells list and the row alignments, so these three are written and read
// through one pointer.
struct TTableSW {
  TPGTableItemInfo* T;
};
// Each cell goes out as a "TD" component whose only property, "C", is the cell's own property
// table.
struct TCellWrapper {
  TPGTableCellData* C;
};
// Only the writers dereference Rows; reading passes a context whose Rows is null.
struct TStreamContext {
  const std::vector<int>* Rows;  // the rows written, in order
};

using T = TPGTableItemInfo;
using Cell = TPGTableCellData;

// ---- cells

const TPropertyInfo kBordersProps[] = {
    OrdProperty<TPGBooleanRect, &TPGBooleanRect::Left>("Left", TPropKind::Boolean, 1),
    OrdProperty<TPGBooleanRect, &TPGBooleanRect::Right>("Right", TPropKind::Boolean, 1),
    OrdProperty<TPGBooleanRect, &TPGBooleanRect::Top>("Top", TPropKind::Boolean, 1),
    OrdProperty<TPGBooleanRect, &TPGBooleanRect::Bottom>("Bottom", TPropKind::Boolean, 1),
};
const TClassInfo kBordersClass{"TPGBooleanRect", kBordersProps};

// Writing gets the borders through GetObject. Reading fills the cell's own VisibleBorders in place
// through ObjectForRead, so no separate object is made.
TPropertyInfo BordersProp() {
  TPropertyInfo p;
  p.Name = "VisibleBorders";
  p.Kind = TPropKind::Object;
  p.ObjectClass = &kBordersClass;
  p.GetObject = [](const void* o) -> const void* { return &static_cast<const Cell*>(o)->VisibleBorders; };
  p.ObjectForRead = [](void* o) -> void* { return &static_cast<Cell*>(o)->VisibleBorders; };
  return p;
}

TPropertyInfo CellDataProp() {
  TPropertyInfo p;
  p.Name = "Data";
  p.Kind = TPropKind::Custom;
  // A cell that holds only its empty text item writes no Data, and reading leaves such a cell as
  // the grid made it.
  p.Stored = [](const void* o, const void*) { return !static_cast<const Cell*>(o)->HoldsOnlyEmptyText(); };
  p.WriteCustom = [](TComponentWriter& w, const void* o, const void*) {
    // Saving reads the cell's items only; the writer's interface is not const.
    auto& cell = const_cast<Cell&>(*static_cast<const Cell*>(o));
    // The cell's document goes in binary form even in a text record: hexadecimal nested in
    // hexadecimal would double the size at every level of nested tables.
    IPGDataOwner* owner = cell.GetRootData()->Owner();
    const TPGFOptions saved = owner ? owner->GetPGFOptions() : kDefaultPGFOptions;
    // The binary option is added only for this write, and the owner's saved options are put back
    // right after it.
    if (owner) owner->SetPGFOptions(saved | TPGFOptions{pgfoSaveBinary});
    std::string doc;
    // A failed write stores no bytes rather than a partial document.
    if (!WriteSubDocumentData(cell, doc)) doc.clear();
    if (owner) owner->SetPGFOptions(saved);
    w.WriteBinary(doc);
  };
  p.ReadCustom = [](TComponentReader& r, void* o, const void*) {
    auto& cell = *static_cast<Cell*>(o);
    std::string_view bytes;
    // A property not read as binary is not an error by itself: the result follows only whether the
    // reader has already failed.
    if (!ReadBinaryProperty(r, "Data", bytes)) return r.Ok();
    // The nested document may hold tables: its depth is bounded before it is read.
    if (cell.Table() && cell.Table()->NestingLevel() + 1 >= kMaxTableNesting)
      return r.Fail("tables are nested too deeply");
    (void)ReadSubDocumentData(cell, bytes);  // a damaged cell keeps what it read
    // Runs even after a damaged nested document, so the cell always ends with at least an empty
    // text item.
    cell.EnsureEmptyText();
    return true;
  };
  return p;
}

// "BackgroundImg": the picture's class name and its own bytes, each after a 32-bit length.
constexpr std::size_t kMaxGraphicClassName = 255;

// Four bytes, least significant first: 300 becomes 2C 01 00 00.
void PutLength(std::string& out, std::size_t n) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
}

// Reads the same form back; it consumes the four bytes only when they are all there, so a short
// input leaves the view unchanged.
bool TakeLength(std::string_view& in, std::size_t& n) {
  if (in.size() < 4) return false;
  n = 0;
  for (int k = 0; k < 4; ++k)
    n |= static_cast<std::size_t>(static_cast<unsigned char>(in[static_cast<std::size_t>(k)])) << (8 * k);
  in.remove_prefix(4);
  return true;
}

// A picture from its stored form; nothing for a class that is not registered or bytes
// that do not hold a picture (the rest of the table is still read).
std::unique_ptr<TGraphic> PictureFromBytes(std::string_view in) {
  std::size_t nameLength = 0, byteCount = 0;
  // The name length is checked against the cap and against the bytes that remain before any
  // substring is taken, so a bad length gives no picture instead of reading past the data.
  if (!TakeLength(in, nameLength) || nameLength > kMaxGraphicClassName || nameLength > in.size()) return nullptr;
  const std::string_view className = in.substr(0, nameLength);
  in.remove_prefix(nameLength);
  if (!TakeLength(in, byteCount) || byteCount > in.size()) return nullptr;
  std::unique_ptr<TGraphic> picture = CreateGraphic(className);
  // A picture that loads yet holds nothing is treated the same as one that failed to load.
  if (!picture || !picture->LoadFromBytes(in.substr(0, byteCount)) || picture->Empty()) return nullptr;
  return picture;
}

// One property for both cells and the table, since each has a BackgroundImage that this code reads
// and writes in the same way.
template <class C>
TPropertyInfo BackgroundPictureProp() {
  TPropertyInfo p;
  p.Name = "BackgroundImg";
  p.Kind = TPropKind::Custom;
  // WriteCustom dereferences BackgroundImage, so it may only run for objects where Stored returned
  // true.
  p.Stored = [](const void* o, const void*) { return static_cast<const C*>(o)->BackgroundImage != nullptr; };
  p.WriteCustom = [](TComponentWriter& w, const void* o, const void*) {
    const TGraphic& picture = *static_cast<const C*>(o)->BackgroundImage;
    const std::string className = picture.ClassName();
    const std::string bytes = picture.SaveToBytes();
    std::string out;
    PutLength(out, className.size());
    out += className;
    PutLength(out, bytes.size());
    out += bytes;
    w.WriteBinary(out);
  };
  // Reading replaces any picture already there; bytes that hold no picture leave the object with
  // none.
  p.ReadCustom = [](TComponentReader& r, void* o, const void*) {
    std::string_view bytes;
    if (!ReadBinaryProperty(r, "BackgroundImg", bytes)) return r.Ok();
    static_cast<C*>(o)->BackgroundImage = PictureFromBytes(bytes);
    return true;
  };
  return p;
}

const TPropertyInfo kCellProps[] = {
    OrdProperty<Cell, &Cell::Color>("Color", TPropKind::Color, clNone),
    OrdProperty<Cell, &Cell::BorderColor>("BorderColor", TPropKind::Color, clNone),
    OrdProperty<Cell, &Cell::BorderLightColor>("BorderLightColor", TPropKind::Color, clNone),
    OrdProperty<Cell, &Cell::BestWidth>("BestWidth", TPropKind::Integer, 0),
    OrdProperty<Cell, &Cell::BestHeight>("BestHeight", TPropKind::Integer, 0),
    BordersProp(),
    OrdProperty<Cell, &Cell::VAlign>("VAlign", TPropKind::Enumeration, pgcVDefault, CellVAlignIdents()),
    OrdProperty<Cell, &Cell::BackgroundStyle>("BackgroundStyle", TPropKind::Enumeration, pgbsColor,
                                              ItemBackgroundStyleIdents()),
    TextProperty<Cell, &Cell::BackgroundImageFileName>("BackgroundImageFileName", ""),
    CellDataProp(),
    BackgroundPictureProp<Cell>(),
};
const TClassInfo kCellClass{"TPGTableCellData", kCellProps};

// The wrapper's only property. Reading writes into the cell that the wrapper already points at,
// which is the grid's own cell.
TPropertyInfo WrappedCellProp() {
  TPropertyInfo p;
  p.Name = "C";
  p.Kind = TPropKind::Object;
  p.ObjectClass = &kCellClass;
  p.GetObject = [](const void* o) -> const void* { return static_cast<const TCellWrapper*>(o)->C; };
  p.ObjectForRead = [](void* o) -> void* { return static_cast<TCellWrapper*>(o)->C; };
  return p;
}
const TPropertyInfo kCellWrapperProps[] = {WrappedCellProp()};
// The class name matches the component header written for each cell in WriteCells.
const TClassInfo kCellWrapperClass{"TD", kCellWrapperProps};

// ---- the table

const TPropertyInfo kTableProps[] = {
    OrdProperty<T, &T::Options>("Options", TPropKind::Set, kDefaultTableOptions.Raw(), TableOptionIdents()),
    OrdProperty<T, &T::PrintOptions>("PrintOptions", TPropKind::Set, kDefaultTablePrintOptions.Raw(),
                                     TablePrintOptionIdents()),
    OrdProperty<T, &T::BestWidth>("BestWidth", TPropKind::Integer, 0),
    OrdProperty<T, &T::Color>("Color", TPropKind::Color, clWindow),
    OrdProperty<T, &T::BackgroundStyle>("BackgroundStyle", TPropKind::Enumeration, pgbsColor,
                                        ItemBackgroundStyleIdents()),
    OrdProperty<T, &T::HeadingRowCount>("HeadingRowCount", TPropKind::Integer, 0),
    TextProperty<T, &T::TextRowSeparator>("TextRowSeparator", "\r\n"),
    TextProperty<T, &T::TextColSeparator>("TextColSeparator", "\r\n"),
    OrdProperty<T, &T::BorderWidth>("BorderWidth", TPropKind::Integer, 0),
    OrdProperty<T, &T::BorderColor>("BorderColor", TPropKind::Color, clWindowText),
    OrdProperty<T, &T::BorderLightColor>("BorderLightColor", TPropKind::Color, clBtnHighlight),
    OrdProperty<T, &T::BorderStyle>("BorderStyle", TPropKind::Enumeration, pgtbRaised, TableBorderStyleIdents()),
    OrdProperty<T, &T::BorderVSpacing>("BorderVSpacing", TPropKind::Integer, 2),
    OrdProperty<T, &T::BorderHSpacing>("BorderHSpacing", TPropKind::Integer, 2),
    OrdProperty<T, &T::CellBorderWidth>("CellBorderWidth", TPropKind::Integer, 0),
    OrdProperty<T, &T::CellBorderColor>("CellBorderColor", TPropKind::Color, clWindowText),
    OrdProperty<T, &T::CellBorderLightColor>("CellBorderLightColor", TPropKind::Color, clBtnHighlight),
    OrdProperty<T, &T::CellPadding>("CellPadding", TPropKind::Integer, 1),
    OrdProperty<T, &T::CellBorderStyle>("CellBorderStyle", TPropKind::Enumeration, pgtbLowered,
                                        TableBorderStyleIdents()),
    OrdProperty<T, &T::VRuleWidth>("VRuleWidth", TPropKind::Integer, 0),
    OrdProperty<T, &T::VRuleColor>("VRuleColor", TPropKind::Color, clWindowText),
    OrdProperty<T, &T::HRuleWidth>("HRuleWidth", TPropKind::Integer, 0),
    OrdProperty<T, &T::HRuleColor>("HRuleColor", TPropKind::Color, clWindowText),
    OrdProperty<T, &T::CellVSpacing>("CellVSpacing", TPropKind::Integer, 2),
    OrdProperty<T, &T::CellHSpacing>("CellHSpacing", TPropKind::Integer, 2),
    OrdProperty<T, &T::VOutermostRule>("VOutermostRule", TPropKind::Boolean, 0),
    OrdProperty<T, &T::HOutermostRule>("HOutermostRule", TPropKind::Boolean, 0),
    BackgroundPictureProp<T>(),
};
const TClassInfo kTableClass{"TPGTableItemInfo", kTableProps};

}  // namespace

const TClassInfo& TableClassInfo() noexcept { return kTableClass; }
const TClassInfo& CellClassInfo() noexcept { return kCellClass; }

namespace {

// ---- the cells list

const TPGTableRow& RowOf(const T& table, int r) { return *table.Rows[static_cast<std::size_t>(r)]; }

// Layout: the written row count; then, only when it is not zero, the table's full column count and
// a list. For each non-empty slot of each written row, in row order, the list holds the cell's
// ColSpan, its RowSpan, a "TD" header, its properties and two list ends. In a 2 by 2 table whose
// top row is one merged cell, three cells are written.
void WriteCells(TComponentWriter& w, const void* o, const void* context) {
  const T& table = *static_cast<const TTableSW*>(o)->T;
  const std::vector<int>& rows = *static_cast<const TStreamContext*>(context)->Rows;
  w.WriteInteger(static_cast<std::int64_t>(rows.size()));
  // No rows means no column count and no list; ReadCells stops as soon as it reads a row count of
  // zero.
  if (rows.empty()) return;
  w.WriteInteger(table.ColCount());
  w.WriteListBegin();
  for (int r : rows)
    for (const auto& cell : RowOf(table, r).Slots) {
      if (!cell) continue;
      w.WriteInteger(cell->ColSpan);
      w.WriteInteger(cell->RowSpan);
      w.WriteComponentHeader("TD", "");
      TCellWrapper wrapper{cell.get()};
      WriteProperties(w, kCellWrapperClass, &wrapper, context);
      w.WriteListEnd();  // properties
      w.WriteListEnd();  // children
    }
  w.WriteListEnd();
}

// A span of zero or less stops the read, and a span larger than INT32_MAX is clamped to it.
bool ReadSpan(TComponentReader& r, int& span) {
  std::int64_t v = 0;
  if (!r.ReadInteger(v)) return false;
  if (v <= 0) return r.Fail("Parameters for cell merging are not correct");
  span = v > INT32_MAX ? INT32_MAX : static_cast<int>(v);
  return true;
}

bool ReadCells(TComponentReader& r, void* o, const void* context) {
  T& table = *static_cast<TTableSW*>(o)->T;
  // The grid is emptied first, so a stream that fails before the sizes are known leaves an empty
  // table.
  table.ResetGrid(0, 0);
  std::int64_t rows = 0, cols = 0;
  if (!r.ReadInteger(rows)) return false;
  if (rows == 0) return true;
  if (!r.ReadInteger(cols)) return false;
  // Sizes are checked before the grid is made: against the limits and the bytes left.
  if (rows < 0 || rows > kMaxTableRows) return r.Fail("the table's row count is out of range");
  if (cols < 0 || cols > kMaxTableColumns) return r.Fail("the table's column count is out of range");
  const std::int64_t slots = rows * cols;
  if (slots > kMaxTableCells) return r.Fail("the table has too many cells");
  // The slot count is compared with the bytes still unread before the grid is allocated, so a
  // short stream cannot ask for a huge grid.
  if (slots > kMaxTableSlotsPerStreamByte * static_cast<std::int64_t>(r.Remaining()))
    return r.Fail("the table has more cells than its data can describe");
  if (!r.ReadListBegin()) return false;
  // The walk is in row-major order, the same as the writer's. Merging a cell empties the slots it
  // covers; the loop skips those later, just as the writer left them out. For example, cell 0 0
  // with column span 2 empties slot 0 1.
  table.ResetGrid(static_cast<int>(rows), static_cast<int>(cols));
  for (int ri = 0; ri < table.RowCount(); ++ri)
    for (int ci = 0; ci < table.ColCount(); ++ci) {
      TPGTableCellData* cell = table.GetCellAt(ri, ci);
      if (!cell) continue;  // merged away
      // If the reader has already failed, this returns false without calling Fail, so the first
      // error message is the one kept.
      if (r.EndOfList()) return r.Ok() && r.Fail(kWrongEndOfCells);
      int colSpan = 1, rowSpan = 1;
      // The spans come as column span then row span, in the writer's order, while MergeCells takes
      // the row span first.
      if (!ReadSpan(r, colSpan) || !ReadSpan(r, rowSpan)) return false;
      if (colSpan != 1 || rowSpan != 1) table.MergeCells(ri, ci, rowSpan, colSpan);
      std::string cls, name;
      // The class and name are read but not compared with "TD".
      if (!r.ReadComponentHeader(cls, name)) return false;
      if (!r.CountObject()) return false;
      TCellWrapper wrapper{cell};
      if (!ReadProperties(r, kCellWrapperClass, &wrapper, context)) return false;
      // A cell has no children of its own, but any values found there are skipped so that the list
      // end can still be read.
      while (r.Ok() && !r.EndOfList())  // children: a cell has none, but a foreign writer may
        if (!r.SkipValue()) return false;
      if (!r.ReadListEnd()) return false;
    }
  // Entries left after every slot has been filled make the read fail.
  if (!r.EndOfList()) return r.Ok() && r.Fail(kWrongEndOfCells);
  return r.ReadListEnd();
}

// Row alignments are written only when at least one written row is not top-aligned.
bool AnyRowNotTop(const void* o, const void* context) {
  const T& table = *static_cast<const TTableSW*>(o)->T;
  for (int r : *static_cast<const TStreamContext*>(context)->Rows)
    if (RowOf(table, r).VAlign != pgcTop) return true;
  return false;
}

void WriteRowVAligns(TComponentWriter& w, const void* o, const void* context) {
  const T& table = *static_cast<const TTableSW*>(o)->T;
  w.WriteListBegin();
  // One integer per written row, in the same order as the cells.
  for (int r : *static_cast<const TStreamContext*>(context)->Rows) w.WriteInteger(RowOf(table, r).VAlign);
  w.WriteListEnd();
}

// Values are matched to rows by position from row 0. Values outside the alignment range, and
// values beyond the table's row count, are read and then dropped.
bool ReadRowVAligns(TComponentReader& r, void* o, const void*) {
  T& table = *static_cast<TTableSW*>(o)->T;
  if (!r.ReadListBegin()) return false;
  for (int row = 0; !r.EndOfList(); ++row) {
    std::int64_t v = 0;
    if (!r.ReadInteger(v)) return false;
    if (row < table.RowCount() && v >= pgcTop && v <= pgcVDefault)
      table.Rows[static_cast<std::size_t>(row)]->VAlign = static_cast<TPGCellVAlign>(v);
  }
  return r.ReadListEnd();
}

// The table's own properties are written as a nested object named "T" and are read into the
// existing table in place.
TPropertyInfo TableObjectProp() {
  TPropertyInfo p;
  p.Name = "T";
  p.Kind = TPropKind::Object;
  p.ObjectClass = &kTableClass;
  p.GetObject = [](const void* o) -> const void* { return static_cast<const TTableSW*>(o)->T; };
  p.ObjectForRead = [](void* o) -> void* { return static_cast<TTableSW*>(o)->T; };
  return p;
}

TPropertyInfo CustomProp(std::string_view name, bool (*stored)(const void*, const void*),
                         void (*write)(TComponentWriter&, const void*, const void*),
                         bool (*read)(TComponentReader&, void*, const void*)) {
  TPropertyInfo p;
  p.Name = name;
  p.Kind = TPropKind::Custom;
  p.Stored = stored;
  p.WriteCustom = write;
  p.ReadCustom = read;
  return p;
}

// Written in this order. ReadCells resets the grid, so alignments read before the cells would be
// lost.
const TPropertyInfo kRootProps[] = {
    TableObjectProp(),
    CustomProp("C", nullptr, &WriteCells, &ReadCells),
    CustomProp("RowVAlign", &AnyRowNotTop, &WriteRowVAligns, &ReadRowVAligns),
};
const TClassInfo kRootClass{"TPGTableSW", kRootProps};

}  // namespace

// An empty row list means every row. Otherwise only the listed rows are written, in the given
// order, while the column count stays the whole table's.
std::string WriteTableStream(const TPGTableItemInfo& table, const std::vector<int>& rows) {
  std::vector<int> all;
  if (rows.empty())
    for (int r = 0; r < table.RowCount(); ++r) all.push_back(r);
  TStreamContext context{rows.empty() ? &all : &rows};
  // The wrapper holds a non-const pointer; writing only reads through it.
  TTableSW root{const_cast<TPGTableItemInfo*>(&table)};
  TComponentWriter w;
  w.WriteSignature();
  w.WriteComponentHeader(kRootClass.ClassName, "");
  WriteProperties(w, kRootClass, &root, &context);
  // These two list ends close the root component's property list and its empty children list.
  w.WriteListEnd();  // properties
  w.WriteListEnd();  // children
  return w.Take();
}

// Reads into the table passed in. An EPagoraError thrown while reading becomes a failure of the
// reader, with the error's text as its message.
bool ReadTableStream(TPGTableItemInfo& table, std::string_view bytes, std::string* error) {
  TComponentReader r(bytes);
  TStreamContext context{nullptr};
  TTableSW root{&table};
  std::string cls, name;
  bool ok = false;
  try {
    ok = r.ReadSignature() && r.ReadComponentHeader(cls, name) && ReadProperties(r, kRootClass, &root, &context);
  } catch (const EPagoraError& e) {
    r.Fail(e.what());
  }
  // Whatever stopped the read, every cell keeps at least its empty text item.
  for (auto& row : table.Rows)
    for (auto& cell : row->Slots)
      if (cell) cell->EnsureEmptyText();
  // Marked even after a failure, because the grid may have been rebuilt and partly filled.
  table.MarkLayoutChanged();
  // The error text is written only on failure, and only when the caller asked for it.
  if (!ok && error) *error = r.Error();
  return ok;
}

}  // namespace pagora
