// One walk over a document and the documents its items hold (table cells, nested tables),
// in reading order and with the path of each: an item, then the documents it holds, each
// whole, then the next item. Writers, searches, checkers and counts walk this way rather
// than each learning how items hold documents. Iterative: nesting of any depth is safe.
#pragma once

#include "model/DocumentPath.h"

namespace pagora {

class TCustomPGData;

class IPGDocumentVisitor {
public:
  virtual ~IPGDocumentVisitor() = default;
  // A document begins (the root first); false passes over its items and what they hold.
  virtual bool EnterDocument(const TCustomPGData& /*doc*/, const TPGDocumentPath& /*path*/) { return true; }
  // An item of the document entered last; false ends the walk.
  virtual bool VisitItem(const TCustomPGData& /*doc*/, const TPGDocumentPath& /*path*/, int /*itemNo*/) { return true; }
  // The document's items and everything they hold have been visited (only for a document
  // whose EnterDocument said true).
  virtual void LeaveDocument(const TCustomPGData& /*doc*/, const TPGDocumentPath& /*path*/) {}
};

// Walks root; false when the visitor ended the walk.
bool WalkDocument(const TCustomPGData& root, IPGDocumentVisitor& visitor);

}  // namespace pagora
