// Random sequences of every editing operation, undo and redo on documents of several
// styles, 8-bit and UTF-16 text, lists, pictures and breaks, run by the editing tests and,
// with table operations and typing in cells added, by the table tests. After every step the
// document keeps its structure and the incremental layout equals a full format; undoing
// everything gives back the starting document byte for byte, and redoing everything the
// final one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "editing/EditScript.h"
#include "model/DocumentCheck.h"
#include "model/PGFFormat.h"
#include "model/PictureItems.h"
#include "support/FakeGraphics.h"

namespace pagora::test {

inline int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

inline std::string Pgf(TPGEditPGData& d) {
  std::string out;
  EXPECT_TRUE(SavePGFToStream(d, out));
  return out;
}

struct TLayoutSnapshot {
  std::vector<TPGDrawLineInfo> Items;
  std::vector<int> FirstDraw;
  std::vector<int> LinkIndex;
  // Hot areas: number, drawing item, rectangle.
  std::vector<std::array<int, 6>> Jumps;
  int Height = 0;
  int Width = 0;
  friend bool operator==(const TLayoutSnapshot&, const TLayoutSnapshot&) = default;
};

inline TLayoutSnapshot Snapshot(const TCustomPGFormattedData& d) {
  TLayoutSnapshot s;
  for (int i = 0; i < d.DrawItemCount(); ++i) s.Items.push_back(d.DrawItem(i));
  for (int i = 0; i < d.CountItems(); ++i) {
    s.FirstDraw.push_back(d.FirstDrawItemOf(i));
    s.LinkIndex.push_back(d.LinkIndexOf(i));
  }
  for (const TPGJumpInfo& j : d.Jumps())
    s.Jumps.push_back({j.JumpIndex, j.DrawItemNo, j.Left, j.Top, j.Width, j.Height});
  s.Height = d.DocumentHeight();
  s.Width = d.DocumentWidth();
  return s;
}

class TRandomEditing;

struct TEditingPropertyOptions {
  // Operations of a layer above editing: called for one step in ExtraChance of 24, returns
  // what it did.
  std::function<std::string(TRandomEditing&, TEditorFixture&)> ExtraStep;
  int ExtraChance = 0;
  // Edits, undo and redo go through the editor control, cell editors included, rather than
  // straight to the document.
  bool ThroughEditor = false;
  // The layout inside items (tables), compared between the incremental and a full format.
  std::function<std::string(const TPGEditPGData&)> NestedLayout;
  // By words, the clock moves on by a random pause before each step.
  TPGUndoGroupMode UndoGroupMode = pgugCharacters;
};

class TRandomEditing {
public:
  explicit TRandomEditing(unsigned seed, const TEditingPropertyOptions& options = {}) : rng_(seed), options_(options) {}

  int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  [[nodiscard]] const std::string& Last() const { return last_; }

  std::vector<std::string> RandomDocument() {
    static const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "  ", "x", "long-word", "a b"};
    std::vector<std::string> lines;
    const int paragraphs = 2 + Pick(6);
    for (int p = 0; p < paragraphs; ++p) {
      std::string line;
      switch (Pick(8)) {
        case 0: line = "*"; break;
        case 1:
          if (p > 0 && lines.back() != "#") line = ">";
          break;
        case 2: line = "p" + std::to_string(Pick(4)) + ":"; break;
        case 3:
          if (p > 0) {
            lines.push_back("#");
            continue;
          }
          break;
        default: break;
      }
      const int runs = 1 + Pick(3);
      for (int r = 0; r < runs; ++r) {
        if (r > 0) line += '|';
        const int style = Pick(kLink + 1);
        std::string text;
        for (int w = Pick(4); w > 0; --w) text += std::string(kWords[Pick(8)]) + " ";
        line += std::to_string(style) + ":" + text;
      }
      lines.push_back(line);
    }
    return lines;
  }

  // One random operation; its description for the failure message.
  std::string Step(TEditorFixture& f) {
    if (options_.ExtraStep && Pick(24) < options_.ExtraChance) return last_ = options_.ExtraStep(*this, f);
    // The document being edited: a cell's while one is open.
    TPGEditPGData& d = options_.ThroughEditor ? f.editor.InnermostEditor().EditData() : f.Data();
    static const char* const kTyped[] = {
        "a",  "Z",    " ", "\xC3\xA9", "\xD8\xA8", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xCC\x81", "\xED\x95\x9C",
        "\t", "ab cd"};
    static const char* const kKeys[] = {"Left",   "Right",    "Up",    "Down",      "Home",  "End",
                                        "PageUp", "PageDown", "Enter", "Backspace", "Delete"};
    std::string op;
    switch (Pick(24)) {
      case 0:
      case 1:
      case 2:
      case 3: op = std::string("type ") + kTyped[Pick(11)]; break;
      case 4:
      case 5:
      case 6:
      case 7: {
        const char* key = kKeys[Pick(11)];
        const int mod = Pick(4);
        op = std::string("key ") + (mod == 1 ? "Shift+" : mod == 2 ? "Ctrl+" : mod == 3 ? "Ctrl+Shift+" : "") + key;
        break;
      }
      case 8: {
        const int item = Pick(d.CountItems() + 1);
        op = "caret " + std::to_string(item) + " " + std::to_string(Pick(8));
        break;
      }
      case 9: {
        op = "select " + std::to_string(Pick(d.CountItems() + 1)) + " " + std::to_string(Pick(8)) + " " +
             std::to_string(Pick(d.CountItems() + 1)) + " " + std::to_string(Pick(8));
        break;
      }
      case 10: op = Pick(2) ? "bold" : "italic"; break;
      case 11: op = "parastyle " + std::to_string(Pick(4)); break;
      case 12: op = "pagebreak"; break;
      case 13:
      case 14: op = "undo"; break;
      case 15: op = "redo"; break;
      case 16: {
        d.SetActiveTextStyleNo(Pick(kLink + 1));
        return "active style " + std::to_string(d.ActiveTextStyleNo());
      }
      case 17: {
        static const char16_t* const kPasted[] = {u"one\ntwo", u"line\r\n\r\nafter", u"\u0628\u0627\n\u4e2d",
                                                  u"tab\there", u"\n"};
        const int k = Pick(5);
        last_ = "paste " + std::to_string(k);
        d.InsertTextAtCaretW(kPasted[k]);
        return "paste " + std::to_string(k);
      }
      case 18: {
        last_ = "insert item";
        if (Pick(2)) {
          auto picture = std::make_unique<TPGGraphicItemInfo>(&d);
          picture->Image = std::make_unique<FakeGraphic>(20 + Pick(30), 10 + Pick(20));
          d.InsertItemAtCaret(std::move(picture), "pic");
          return "insert picture";
        }
        d.InsertItemAtCaret(CreateItem(pgsBreak, &d), "");
        return "insert break";
      }
      case 20: {
        // A piece of the document itself, as the native format, pasted at the caret.
        last_ = "insert native";
        std::string stream;
        TPGTextRange range;
        const int a = Pick(d.CountItems()), b = Pick(d.CountItems());
        range.FirstItem = std::min(a, b);
        range.LastItem = std::max(a, b);
        range.FirstOffs = d.FirstOffset(range.FirstItem);
        range.LastOffs = d.EndOffset(range.LastItem);
        TPGFSaveArgs args;
        args.Selection = &range;
        if (SavePGFToStream(d, stream, args)) d.InsertPGFAtCaret(stream);
        return last_;
      }
      case 21: {
        last_ = "insert text file";
        const std::string path = testing::TempDir() + "/pagora-edit-insert.txt";
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
          std::fputs(Pick(2) ? "first line\nsecond\fthird" : "caf\xC3\xA9\r\n\r\n\xE4\xB8\xAD", file);
          std::fclose(file);
        }
        d.InsertTextFileAtCaret(path);
        return last_;
      }
      case 22: {
        // Lists on the selected paragraphs, with a second level to move to.
        const int op = Pick(3);
        last_ = op == 0 ? "apply list" : op == 1 ? "remove lists" : "change list level";
        if (op == 0) d.ApplyListToSelection(f.listStyle, Pick(2));
        else if (op == 1) d.RemoveListsFromSelection();
        else d.ChangeListLevels(Pick(2) ? 1 : -1);
        return last_;
      }
      default:
        last_ = "remove page break";
        d.RemovePageBreakAtCaret();
        return "remove page break";
    }
    last_ = op;
    std::string message;
    EXPECT_TRUE(RunEditOperation(f.editor, op, message)) << op << ": " << message;
    return op;
  }

private:
  std::mt19937 rng_;
  TEditingPropertyOptions options_;
  std::string last_;
};

// Runs the property over several seeds (PAGORA_EDIT_SEEDS, PAGORA_EDIT_STEPS and
// PAGORA_EDIT_FIRST_SEED choose how many and how long).
inline void RunEditingProperty(const TEditingPropertyOptions& options = {}) {
  const int seeds = EnvInt("PAGORA_EDIT_SEEDS", 8);
  const int steps = EnvInt("PAGORA_EDIT_STEPS", 250);
  const int firstSeed = EnvInt("PAGORA_EDIT_FIRST_SEED", 1);
  for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
    if (std::getenv("PAGORA_EDIT_TRACE_SEEDS")) std::fprintf(stderr, "seed %d\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    TRandomEditing random(static_cast<unsigned>(seed), options);
    TEditorFixture f;
    f.sheet.ListStyles[f.listStyle].AddLevel().ListType = pglstDecimal;
    f.editor.SetUndoGroupMode(options.UndoGroupMode);
    f.Load(random.RandomDocument());
    TPGEditPGData& d = f.Data();
    // Checkpoints, whose item numbers every insertion and removal must keep exact.
    for (int k = random.Pick(3); k > 0; --k)
      if (const int n = random.Pick(d.CountItems()); !d.CheckpointOf(n)) d.AttachCheckpoint(n, {}, false, "cp");
    d.FormatChanged();
    const std::string initial = Pgf(d);
    std::vector<std::string> done;
    for (int step = 0; step < steps; ++step) {
      const std::string before = f.Describe(true);
      if (options.UndoGroupMode == pgugWords) f.host.TickMs += static_cast<std::uint64_t>(400 * random.Pick(4));
      try {
        done.push_back(random.Step(f));
      } catch (const std::exception& e) {
        FAIL() << e.what() << " at step " << step << " after " << (done.empty() ? "" : done.back()) << "\n"
               << before << "\nrng op being: " << random.Last();
      }
      if (std::getenv("PAGORA_EDIT_TRACE"))
        std::fprintf(stderr, "step %d: %s\n%s\n", step, done.back().c_str(), f.Describe(true).c_str());
      std::string why;
      ASSERT_TRUE(CheckDocumentStructure(d, &why)) << why << "\nafter " << done.back() << " (step " << step << ")\n"
                                                   << f.Describe(true);
      const TLayoutSnapshot incremental = Snapshot(d);
      const std::string nested = options.NestedLayout ? options.NestedLayout(d) : std::string();
      d.Format();
      ASSERT_TRUE(incremental == Snapshot(d)) << "layout differs after " << done.back() << " (step " << step << ")";
      if (options.NestedLayout) {
        ASSERT_EQ(nested, options.NestedLayout(d)) << "layout in items differs after " << done.back();
      }
      if (std::getenv("PAGORA_EDIT_CHECK_EACH")) {
        // Slow: the whole history walked back and forth after every step.
        const std::string now = Pgf(d);
        int n = 0;
        try {
          while (d.CanUndo()) d.Undo(), ++n;
        } catch (const std::exception& e) {
          FAIL() << e.what() << " undoing after step " << step << " (" << done.back() << ")\n" << before;
        }
        ASSERT_EQ(Pgf(d), initial) << "undo after step " << step << " (" << done.back() << ")\n" << before;
        for (int k = 0; k < n; ++k) d.Redo();
        ASSERT_EQ(Pgf(d), now) << "redo after step " << step << " (" << done.back() << ")";
      }
      const TPGItemPosition caret = d.Caret();
      ASSERT_TRUE(caret.Item >= 0 && caret.Item < d.CountItems()) << done.back();
      ASSERT_TRUE(caret.Offset >= d.FirstOffset(caret.Item) && caret.Offset <= d.EndOffset(caret.Item)) << done.back();
    }
    // Through the editor: an open cell editor gives its content and history back first.
    const auto undoAvailable = [&] { return options.ThroughEditor ? f.editor.UndoAvailable() : d.CanUndo(); };
    const auto undo = [&] { options.ThroughEditor ? f.editor.UndoLastGroup() : (void)d.Undo(); };
    const auto redo = [&] { options.ThroughEditor ? f.editor.RedoLastGroup() : (void)d.Redo(); };
    f.editor.CloseInplaceEditor();
    const std::string final = Pgf(d);
    int undone = 0;
    while (undoAvailable() && undone < 1000000) {
      undo();
      ++undone;
      std::string why;
      ASSERT_TRUE(CheckDocumentStructure(d, &why)) << why << " after undo " << undone;
    }
    // Only a document that was never emptied by an unrecorded step can come back exactly.
    f.editor.CloseInplaceEditor();
    EXPECT_EQ(Pgf(d), initial) << "after undoing " << undone << " steps";
    // As many redos as undos: the redo list may have held more from undos among the steps.
    for (int k = 0; k < undone; ++k) redo();
    f.editor.CloseInplaceEditor();
    EXPECT_EQ(Pgf(d), final);
  }
}

}  // namespace pagora::test
