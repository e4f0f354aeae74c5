// Following a link: which address an activated link leads to, and which addresses the
// desktop may open without asking.
#include <gtest/gtest.h>

#include "actions/Hyperlinks.h"
#include "editing/EditingTestSupport.h"

namespace pagora {
namespace {

using test::TEditorFixture;

TEST(Hyperlinks, OnlyWebAndMailAddressesOpenWithoutAsking) {
  const struct {
    const char* target;
    bool opens;
  } cases[] = {
      {"http://example.org/", true},
      {"HTTPS://example.org/a?b=c", true},
      {"mailto:ann@example.org", true},
      {"ftp://example.org/file", true},
      {"  https://example.org", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"smb://server/share", false},
      {"httpx://example.org", false},
      {"example.org/http://", false},  // the scheme is what comes first
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(OpensWithoutAsking(c.target), c.opens);
  }
}

TEST(Hyperlinks, JumpTargetIsTheLinkItemsTag) {
  TEditorFixture f;
  f.Load({"0:See |8:the site| and |8:mail"});
  f.Data().SetTagOf(1, TPGTag::Str(" https://example.org/ "));
  f.Data().SetTagOf(3, TPGTag::Int(7));  // a number is no address
  f.editor.Format();
  f.editor.SetHypertextActive(true);  // as while Ctrl is held over the editor
  const int first = f.editor.FirstJumpNo;
  EXPECT_EQ(JumpTarget(f.editor, first), "https://example.org/");
  EXPECT_EQ(JumpTarget(f.editor, first + 1), "");
  EXPECT_EQ(JumpTarget(f.editor, first + 2), "");  // no such link
  EXPECT_EQ(JumpTarget(f.editor, first - 1), "");
}

}  // namespace
}  // namespace pagora
