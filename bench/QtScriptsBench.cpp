// Formatting text of every script on the Qt canvas (real fonts, offscreen) at 600 pixels:
// 1 and 3 MB of paragraphs per script beside QTextDocument with shaping on the same text
// (of a few phrases repeated, and of words that seldom repeat), and single words of
// 100,000 characters that only shaping can measure.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "layout/CPGFData.h"
#include "model/PGStyle.h"
#include "platform/TextServices.h"
#include "qt/QtCanvas.h"

namespace pagora::bench {
namespace {

constexpr int kAreaWidth = 600;
constexpr std::size_t kParagraphUnits = 400;  // UTF-16 code units per paragraph, about

QImage ScreenDevice() {
  QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  device.setDotsPerMeterX(3780);  // 96 pixels per inch
  device.setDotsPerMeterY(3780);
  return device;
}

std::u16string Normalized(std::u16string_view text, QString::NormalizationForm form) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()))
      .normalized(form)
      .toStdU16String();
}

// Phrases of each script, joined by its separator into paragraphs.
struct TScriptText {
  const char* name;
  std::vector<std::u16string> phrases;
  std::u16string separator = u" ";
};

std::vector<std::u16string> Words(std::u16string_view sentence) {
  std::vector<std::u16string> words;
  for (std::size_t at = 0; at < sentence.size();) {
    const std::size_t space = std::min(sentence.find(u' ', at), sentence.size());
    if (space > at) words.emplace_back(sentence.substr(at, space - at));
    at = space + 1;
  }
  return words;
}

const std::vector<TScriptText>& Scripts() {
  static const std::vector<TScriptText> scripts = [] {
    std::vector<TScriptText> s;
    s.push_back(
        {"latin-decomposed",
         Words(Normalized(u"Le café déjà bu, Hänsel et Grétel mangèrent des crêpes à Noël près du château; señor, "
                          u"ça m'est égal. Über die Brücke gehen Mädchen und Jungen, während öffentliche Räume "
                          u"grün blühen, naïve façade, résumé, São Paulo, Łódź, Ærøskøbing.",
                          QString::NormalizationForm_D))});
    s.push_back({"greek", Words(u"Η γρήγορη καφέ αλεπού πηδά πάνω από τον τεμπέλη σκύλο, ενώ οι φούρνοι ψήνουν ψωμί "
                                u"και τα παιδιά τραγουδούν στην πλατεία του χωριού κάθε απόγευμα του καλοκαιριού.")});
    s.push_back({"cyrillic", Words(u"Съешь же ещё этих мягких французских булок, да выпей чаю; быстрая лиса прыгает "
                                   u"через ленивую собаку, пока пекари считают свои караваи и поют песни.")});
    s.push_back({"arabic", Words(u"مرحبا بالعالم، هذا نص عربي للقياس والرسم بالحروف المتصلة في كل كلمة منه، ويقفز "
                                 u"الثعلب البني السريع فوق الكلب الكسول بينما يعد الخبازون أرغفتهم ويغنون.")});
    s.push_back({"hebrew", Words(u"השועל החום המהיר קופץ מעל הכלב העצלן בזמן שהאופים סופרים את כיכרות הלחם "
                                 u"שלהם ושרים שירים ישנים בכיכר העיר בכל ערב של הקיץ.")});
    s.push_back({"devanagari", Words(u"तेज़ भूरी लोमड़ी आलसी कुत्ते के ऊपर कूदती है जबकि नानबाई अपनी रोटियाँ गिनते हैं और "
                                     u"गाते हैं, क्षत्रिय द्वार पर श्रद्धा से खड़े हैं और विद्यार्थी पुस्तकें पढ़ते हैं।")});
    s.push_back({"thai", Words(u"สุนัขจิ้งจอกสีน้ำตาลกระโดดข้ามสุนัขขี้เกียจ ขณะที่คนทำขนมปังนับก้อนขนมปัง "
                               u"และร้องเพลงกันอย่างสนุกสนาน น้ำใจไมตรีของผู้ใหญ่ใจดี กินข้าวหรือยังครับ "
                               u"ขอบคุณมากค่ะ ภาษาไทยเป็นภาษาที่สวยงาม")});
    s.push_back({"hangul", Words(u"다람쥐 헌 쳇바퀴에 타고파. 재빠른 갈색 여우가 게으른 개를 뛰어넘는 동안 제빵사들은 "
                                 u"빵을 세고 노래를 부릅니다. 한글은 세종대왕이 만든 아름다운 글자입니다.")});
    s.push_back({"cjk",
                 {u"敏捷的棕色狐狸跳过了懒狗。", u"面包师们数着他们的面包并唱着歌。", u"日本語の文章も少し混ぜます。",
                  u"漢字とかなの混在した文を書きます。", u"春眠不觉晓，处处闻啼鸟。", u"夜来风雨声，花落知多少。"},
                 u""});
    s.push_back(
        {"emoji", Words(u"Hi \U0001F44B\U0001F3FD family \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 "
                        u"flags \U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5 love \u2764\uFE0F yes \U0001F44D\U0001F3FF "
                        u"star \u2B50 cat \U0001F408\u200D\u2B1B party \U0001F389\U0001F973 rocket \U0001F680 "
                        u"\U0001F600\U0001F602\U0001F60D\U0001F914 world \U0001F30D\U0001F308")});
    return s;
  }();
  return scripts;
}

// Paragraph i: the phrases from the i-th on, round, up to the paragraph length.
std::u16string Paragraph(const TScriptText& script, std::size_t i) {
  std::u16string p;
  for (std::size_t k = i; p.size() < kParagraphUnits; ++k) {
    if (!p.empty()) p += script.separator;
    p += script.phrases[k % script.phrases.size()];
  }
  return p;
}

std::vector<std::u16string> Paragraphs(const TScriptText& script, std::size_t units) {
  std::vector<std::u16string> paragraphs;
  for (std::size_t total = 0, i = 0; total < units; ++i) {
    paragraphs.push_back(Paragraph(script, i * 3));
    total += paragraphs.back().size();
  }
  return paragraphs;
}

// Paragraphs of made-up words: each word is two to six grapheme clusters drawn at random
// from the script's text. With a vocabulary, words are drawn from that many by Zipf's law,
// as in natural text (the r-th most frequent word appears in proportion to 1/r); without,
// almost no word repeats.
std::vector<std::u16string> VariedParagraphs(const TScriptText& script, std::size_t units, std::size_t vocabulary) {
  std::vector<std::u16string> clusters;
  for (const std::u16string& phrase : script.phrases) {
    const std::vector<bool> boundaries = ClusterBoundaries(phrase);
    for (std::size_t from = 0, to = 1; to <= phrase.size(); ++to) {
      if (!boundaries[to]) continue;
      if (phrase[from] != u' ') clusters.push_back(phrase.substr(from, to - from));
      from = to;
    }
  }
  std::mt19937 random(42);
  const auto makeWord = [&] {
    std::u16string word;
    for (std::size_t k = 2 + random() % 5; k > 0; --k) word += clusters[random() % clusters.size()];
    return word;
  };
  std::vector<std::u16string> words;
  std::vector<double> cumulative;  // of the Zipf weights
  for (std::size_t r = 1; r <= vocabulary; ++r) {
    words.push_back(makeWord());
    cumulative.push_back((cumulative.empty() ? 0.0 : cumulative.back()) + 1.0 / static_cast<double>(r));
  }
  std::uniform_real_distribution<double> uniform(0.0, cumulative.empty() ? 1.0 : cumulative.back());
  const auto nextWord = [&] {
    if (words.empty()) return makeWord();
    const auto at = std::lower_bound(cumulative.begin(), cumulative.end(), uniform(random));
    return words[static_cast<std::size_t>(
        std::min<std::ptrdiff_t>(at - cumulative.begin(), static_cast<std::ptrdiff_t>(words.size()) - 1))];
  };
  std::vector<std::u16string> paragraphs;
  for (std::size_t total = 0; total < units;) {
    std::u16string p;
    while (p.size() < kParagraphUnits) {
      if (!p.empty()) p += script.separator;
      p += nextWord();
    }
    total += p.size();
    paragraphs.push_back(std::move(p));
  }
  return paragraphs;
}

struct TQtScriptDocument {
  explicit TQtScriptDocument(const std::vector<std::u16string>& paragraphs) {
    sheet.TextStyles[0].Unicode = true;
    settings.Style = &sheet;
    doc.Canvas = &canvas;
    doc.Layout.AreaWidth = kAreaWidth;
    doc.Layout.OwnerFlags = TPGOwnerFlags{pgofTrimSpaceAtWrap, pgofEditor, pgofRoot};
    for (const std::u16string& p : paragraphs) doc.AppendTextUTF16(p, 0, 0);
  }
  TPGStyle sheet;
  TPGDocumentSettings settings;
  QImage device = ScreenDevice();
  TQtCanvas canvas{device};
  TCustomPGFormattedData doc{&settings};
};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// QTextDocument with its default shaping, in the font and at the width Pagora formats with.
double LayOutWithQTextDocument(const QString& text) {
  const auto start = std::chrono::steady_clock::now();
  QTextDocument qdoc;
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  qdoc.setDefaultFont(font);
  qdoc.setDocumentMargin(0);
  qdoc.setPlainText(text);
  qdoc.setTextWidth(kAreaWidth - 10);
  benchmark::DoNotOptimize(qdoc.size().height());
  return Seconds(start);
}

// Pagora's full format of the paragraphs and QTextDocument's layout of the same text, one
// after the other in each iteration; forgetWords drops the fonts' remembered words first.
void CompareWithQTextDocument(benchmark::State& state, const TScriptText& script,
                              const std::vector<std::u16string>& paragraphs, bool forgetWords) {
  TQtScriptDocument b(paragraphs);
  QString text;
  for (const std::u16string& p : paragraphs) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += QString::fromStdU16String(p);
  }
  double pagora = 0, qt = 0;
  for (auto _ : state) {
    b.doc.ClearFormatting();
    if (forgetWords) b.canvas.FontCache().Clear();
    const auto start = std::chrono::steady_clock::now();
    b.doc.Format();
    pagora += Seconds(start);
    qt += LayOutWithQTextDocument(text);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pagora_ms"] = pagora / n * 1e3;
  state.counters["qtextdocument_ms"] = qt / n * 1e3;
  state.counters["pagora_over_qtextdocument"] = pagora / qt;
  state.SetLabel(script.name);
}

// Arguments: megabytes (millions of UTF-16 code units), script. A few phrases of the script
// repeated.
void BM_ScriptFormat(benchmark::State& state) {
  const TScriptText& script = Scripts()[static_cast<std::size_t>(state.range(1))];
  CompareWithQTextDocument(state, script, Paragraphs(script, static_cast<std::size_t>(state.range(0)) * 1000000),
                           false);
}
BENCHMARK(BM_ScriptFormat)
    ->ArgsProduct({{1, 3}, benchmark::CreateDenseRange(0, 9, 1)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Made-up words, with the fonts' remembered words dropped before each format. Arguments:
// megabytes, script, vocabulary (0: words that almost never repeat, the worst case; 30000:
// a natural text's spread of words).
void BM_ScriptFormatVaried(benchmark::State& state) {
  const TScriptText& script = Scripts()[static_cast<std::size_t>(state.range(1))];
  const std::size_t units = static_cast<std::size_t>(state.range(0)) * 1000000;
  CompareWithQTextDocument(state, script, VariedParagraphs(script, units, static_cast<std::size_t>(state.range(2))),
                           true);
}
BENCHMARK(BM_ScriptFormatVaried)
    ->ArgsProduct({{1, 3}, benchmark::CreateDenseRange(0, 9, 1), {30000, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One word of 100,000 code units. Argument: 0 Thai, 1 Arabic, 2 conjoining Hangul jamo,
// 3 one letter with combining marks.
std::u16string LongWord(int kind) {
  constexpr std::size_t kUnits = 100000;
  std::u16string word;
  if (kind == 3) {
    word = u"a";
    word.append(kUnits - 1, u'\u0301');
    return word;
  }
  const std::u16string unit = kind == 0 ? u"สุนัขจิ้งจอกสีน้ำตาลกระโดดข้าม"
                              : kind == 1 ? u"مرحبابالعالمالمتصلة"
                                          : Normalized(u"다람쥐헌쳇바퀴에타고파", QString::NormalizationForm_D);
  while (word.size() + unit.size() <= kUnits) word += unit;
  return word;
}

void BM_LongWord(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  TQtScriptDocument b({LongWord(kind)});
  for (auto _ : state) {
    b.doc.ClearFormatting();
    b.doc.Format();
    benchmark::DoNotOptimize(b.doc.DocumentHeight());
  }
  static const char* const names[] = {"thai", "arabic", "hangul-jamo", "combining-marks"};
  state.SetLabel(names[kind]);
}
BENCHMARK(BM_LongWord)->DenseRange(0, 3, 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pagora::bench
