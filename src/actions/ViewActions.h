// How the document is shown: on a page or as wide as the window (web layout), and how large
// (zoom in, zoom out, actual size). Neither changes the document.
#pragma once

#include "actions/Action.h"

namespace pagora {

class TCustomPagora;

// Turns the editor's page view off (checked) and on again; on, the page is the print
// component's paper and margins.
class TpgActionWebLayout : public TpgAction {
public:
  explicit TpgActionWebLayout(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionWebLayout"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;
};

// The zoom actions step through the usual levels; Actual Size goes back to 100 %.
class TpgActionZoom : public TpgAction {
public:
  TpgActionZoom(TPGActionList* owner, int steps, std::uint16_t message);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionZoom"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;

  int Steps;  // levels up (positive) or down; 0: the actual size
};

class TpgActionZoomIn : public TpgActionZoom {
public:
  explicit TpgActionZoomIn(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionZoomIn"; }
};

class TpgActionZoomOut : public TpgActionZoom {
public:
  explicit TpgActionZoomOut(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionZoomOut"; }
};

class TpgActionZoomActualSize : public TpgActionZoom {
public:
  explicit TpgActionZoomActualSize(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionZoomActualSize"; }
};

// The page the editor's page view shows, taken again from the print component (after the
// paper or the margins changed); nothing when the view is off or there is no component.
void RefreshPageView(TCustomPagora& editor);

}  // namespace pagora
