// The names the reader gives the control words it acts on: one per destination, property
// and special word (plain and Unicode characters carry their character code instead).
#pragma once

#include <cstdint>

namespace pagora {

// clang-format off
enum class TRTFWord : std::uint16_t {
  // Enumerators take consecutive values in the order written: None_ is 0 and SkipDestination is 1.
  // Adding a name anywhere but at the end renumbers everything after it, so any code that keeps
  // these values as numbers instead of by name must change with it. Formatting is switched off so
  // that this packed layout stays as it is.
  None_, SkipDestination, fonttbl, colortbl, stylesheet, pict, shppict, nonshppict, object, objdata, result,
  field, fldinst, fldrslt, nesttableprops, header, footer, pn, pntxta, pntxtb, pnseclvl, listtable, list,
  listname, listlevel, leveltext, levelnumbers, listoverridetable, listoverride, lfolevel, b, i, ul, uld,
  uldb, uldash, ulw, ulwave, ulth, strike, striked, ulnone, caps, v, fs, f, cf, chcbpat, cb, highlight,
  charscalex, expndtw, sub, super, nosupersub, lang, plain, cs, li, lin, ri, rin, fi, sb, sa, sl, slmult, ql,
  qr, qc, qj, keep, keepn, intbl, itap, ls, ilvl, cbpat, cfpat, shading, absnoovrlp, pard, s, brdrl, brdrt,
  brdrr, brdrb, brdrnone, brdrs, brdrth, brdrsh, brdrdb, brdrdot, brdrdash, brdrhair, brdrdashsm, brdrdashd,
  brdrdashdd, brdrtriple, brdrtnthsg, brdrthtnsg, brdrtnthtnsg, brdrtnthmg, brdrthtnmg, brdrtnthtnmg,
  brdrtnthlg, brdrthtnlg, brdrtnthtnlg, brdrwavy, brdrwavydb, brdrdashdotstr, brdremboss, brdrengrave,
  brdrinset, brdroutset, brdrw, brdrcf, brsp, sectd, cols, pgnx, pgny, headery, footery, sbknone, sbkcol,
  sbkeven, sbkodd, sbkpage, pgndec, pgnucrm, pgnlcrm, pgnucltr, pgnlcltr, paperw, paperh, margl, margr,
  margt, margb, pgnstart, facingp, landscape, deff, deflang, ansicpg, ansi, mac, pc, pca, u, uc, page, fnil,
  froman, fswiss, fmodern, fscript, fdecor, ftech, fbidi, fcharset, red, green, blue, ds, sbasedon, snext,
  additive, shidden, picw, pich, picwgoal, pichgoal, picscalex, picscaley, wbmbitspixel, wbmplanes,
  wbmwidthbytes, emfblip, pngblip, jpegblip, macpict, pmmetafile, dibitmap, wbitmap, wmetafile, picbmp,
  objemb, objlink, objautlink, objsub, objpub, objicemb, objhtml, objocx, objw, objh, pnlvl, pnlvlblt,
  pnlvlbody, pnhang, pndec, pnucltr, pnucrm, pnlcltr, pnlcrm, pnul, pnuld, pnuldash, pnuldashd, pnuldashdd,
  pnuldb, pnulhair, pnulth, pnulw, pnulwave, pnulnone, pnb, pni, pnstrike, pncf, pnf, pnfs, pnindent, pnsp,
  pnqc, pnql, pnqr, pnstart, listid, listsimple, levelstartat, levelnfc, levelnfcn, leveljc, leveljcn,
  levelold, levelindent, levelspace, levelfollow, levellegal, levelnorestart, listoverridecount,
  listoverridestartat, tx, trowd, trql, trqr, trqc, trgaph, trleft, trrh, trhdr, trpaddl, trpaddt, trpaddr,
  trpaddb, trpaddfl, trpaddft, trpaddfr, trpaddfb, trspdl, trspdt, trspdr, trspdb, trspdfl, trspdft, trspdfr,
  // Enumerator names are case-sensitive C++ identifiers, so trwWidth and clwWidth differ from
  // all-lowercase spellings, just as RTF control words are case-sensitive.
  trspdfb, trwWidth, trftsWidth, clvmgf, clvmrg, clmgf, clmrg, clwWidth, clftsWidth, clcbpat, clcfpat,
  clshdng, clvertalt, clvertalc, clvertalb, clpadl, clpadt, clpadr, clpadb, clpadfl, clpadft, clpadfr,
  clpadfb, cellx, trbrdrl, trbrdrt, trbrdrr, trbrdrb, clbrdrl, clbrdrt,
  // The underlying std::uint16_t has room for 65536 values, far more than this list uses. The
  // pagora-prefixed names, bin and star sit last and so have the highest values.
  clbrdrr, clbrdrb, cell, nestcell, row, nestrow, pagoracbw, pagoracbh, pagoratbw, bin, star,
};
// clang-format on

}  // namespace pagora
