// The editor of one table cell: laid over the cell while the cell is edited, it shows the
// cell's own items and takes the host editor's keyboard and mouse. Its edits are the whole
// document's, recorded by the cell's path in the one history of the document.
#pragma once

#include <memory>
#include <optional>

#include "editing/PagoraEdit.h"
#include "tables/TableItem.h"

namespace pagora {

class TPGTableInplaceEdit;

// The cell editor's document. It never scrolls: the table grows with it, and the host
// scrolls to its caret.
class TPGTableInplacePGData : public TPGEditPGData {
public:
  // recorder: the editor of the whole document, which records the cell's edits.
  TPGTableInplacePGData(TCustomPagora& control, TPGDocumentEditor& recorder, TPGTableCellData& cell);
  [[nodiscard]] int VerticalScrollPosition() const override { return 0; }
  void ScrollToPosition(int y) override;  // nothing: see ScrollHostToCaret
  void SetScrollSizes(int, int) override {}
};

class TPGTableInplaceEdit final : public TCustomPagoraEdit, public IPGInplaceEditor {
public:
  // Opens on the cell (which must be the table's own), showing its items; recorder records
  // its edits (the editor of the whole document).
  TPGTableInplaceEdit(TPGTableItemInfo& table, TPGTableCellData& cell, TCustomPagoraEdit& host,
                      TPGDocumentEditor& recorder);
  ~TPGTableInplaceEdit() override;

  [[nodiscard]] TPGTableItemInfo& Table() const noexcept { return table_; }
  [[nodiscard]] TPGTableCellData& Cell() const noexcept { return cell_; }
  [[nodiscard]] TCustomPagoraEdit& HostControl() const noexcept { return host_; }
  // The cell's slot now (-1, -1 when it left the grid).
  [[nodiscard]] bool CellPosition(int& row, int& col) const;

  // The table gives the editor the cell's content width; a new width formats it again.
  void FitContentWidth(int width);
  // Stops showing the cell's items (on closing).
  void LetGoOfContent();

  // Set when the table is being cleared or destroyed: nothing is reformatted on closing.
  bool Clearing = false;
  // A move to another cell asked for by the last key, run once the key is done.
  std::optional<TPGTableItemInfo::TCellDirection> PendingMove;
  std::optional<TPGDirection> PendingLeave;  // to the top or bottom of the host document

  // ---- as the host's in-place editor
  [[nodiscard]] TCustomPagoraEdit& Editor() override { return *this; }
  [[nodiscard]] int HostItemNo() const override { return table_.ItemNoInHost(); }
  [[nodiscard]] int PartPosition() const override;
  [[nodiscard]] TRect HitBoundsInHost() const override;
  [[nodiscard]] TPoint OriginInHost() const override;
  void Close(bool clearing) override;
  void RunPending() override;

  // ---- the editor chain
  [[nodiscard]] TCustomPagoraEdit* HostEditor() const override { return &host_; }
  [[nodiscard]] TCustomPagoraEdit& DocumentOwnerEditor() override { return host_.DocumentOwnerEditor(); }

  bool KeyDown(int vk, TShiftState shift) override;

protected:
  void CaretLeftDocument(TPGDirection direction) override;

private:
  class TCellHost;
  // Where the table's shown layout put the cell, in the outermost document's coordinates.
  struct TCellPlace {
    TRect Box;
    int Padding = 0;
    int ContentOffsetY = 0;
  };
  [[nodiscard]] TCellPlace Place() const;
  // Scrolls the host so that the caret shows (the cell editor itself never scrolls).
  void ScrollHostToCaret();
  bool scrollingHost_ = false;

  TPGTableItemInfo& table_;
  TPGTableCellData& cell_;
  TCustomPagoraEdit& host_;
  std::unique_ptr<TCellHost> cellHost_;
  int width_ = 1;
};

}  // namespace pagora
