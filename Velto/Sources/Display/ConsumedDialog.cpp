// The battery-consumed dialog: the English notice at the top right, the
// language list with its arrow on the left, the translated notice of the
// chosen language below the English one, and OK at the bottom right. The
// dialog is built once; the key and click handlers of the shell move the
// arrow and swap the translations.
//
// A control the host does not make stays 0 and nothing is asked of it, nor
// made in it: a child of a missing parent would land on the screen, and a
// colour set on 0 would paint the whole screen.
#include "ConsumedDialog.h"

#include "Colours.h"
#include "DefaultButton.h"

namespace {

constexpr u32 kWindowFlags = 0x80000000;
constexpr char kTitle[] = "Battery Consumed And Failed";
constexpr i32 kDialogY = 42;
constexpr i32 kDialogWidth = 1012;
constexpr i32 kDialogHeight = 551;

// Every picture stands this far into its box.
constexpr i32 kPictureInset = 4;

// The English notice: its box, and the picture in it.
constexpr char kEnglishNotice[] = "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_en.bmp";
constexpr i32 kNoticeBoxX = 182;
constexpr i32 kNoticeBoxY = 16;
constexpr i32 kNoticeBoxWidth = 816;
constexpr i32 kNoticeBoxHeight = 214;
constexpr i32 kNoticeWidth = 808;
constexpr i32 kNoticeHeight = 206;

// The language panel: the arrow, which steps 27 pixels a language, and the
// list of language names, 27 pixels apart.
constexpr char kArrow[] = "Velto.dmod\\Contents\\Resources\\RightArrow.bmp";
constexpr char kLanguageList[] = "Velto.dmod\\Contents\\Resources\\Languages.bmp";
constexpr i32 kPanelX = 4;
constexpr i32 kPanelY = 14;
constexpr i32 kPanelWidth = 171;
constexpr i32 kPanelHeight = 477;
constexpr i32 kArrowX = 4;
constexpr i32 kArrowTop = 4;
constexpr i32 kArrowStep = 27;
constexpr i32 kArrowWidth = 44;
constexpr i32 kArrowHeight = 49;
constexpr i32 kListX = 50;
constexpr i32 kListY = 20;
constexpr i32 kListWidth = 113;
constexpr i32 kListHeight = 449;

// OK, 98 in from the right edge.
constexpr i32 kOkX = kDialogWidth - 98;
constexpr i32 kOkY = 507;
constexpr i32 kOkWidth = 82;
constexpr i32 kOkHeight = 28;

// The translation box below the English notice, and a translation in it.
constexpr i32 kTranslationBoxX = 182;
constexpr i32 kTranslationBoxY = 253;
constexpr i32 kTranslationBoxWidth = 816;
constexpr i32 kTranslationBoxHeight = 238;
constexpr i32 kTranslationWidth = 808;
constexpr i32 kTranslationHeight = 230;

// The translated notice of each language, in the order of the list picture;
// the file name carries the language's code. Index and language in the comment.
// clang-format off
constexpr const char *kLanguagePictures[] = {
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_de.bmp",     //  0 German
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_fr.bmp",     //  1 French
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_jp.bmp",     //  2 Japanese
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_es.bmp",     //  3 Spanish
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_zh_CN.bmp",  //  4 Simplified Chinese
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_nl.bmp",     //  5 Dutch
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_ru.bmp",     //  6 Russian
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_it.bmp",     //  7 Italian
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_pt.bmp",     //  8 Portuguese (Brazil)
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_da.bmp",     //  9 Danish
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_no.bmp",     // 10 Norwegian (Bokmål)
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_fi.bmp",     // 11 Finnish
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_ko.bmp",     // 12 Korean
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_po.bmp",     // 13 Polish
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_pt_PT.bmp",  // 14 Portuguese (Portugal)
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_sw.bmp",     // 15 Swedish
    "Velto.dmod\\Contents\\Resources\\ConsumedAndFailed_zh_TW.bmp",  // 16 Traditional Chinese
};
// clang-format on
static_assert(sizeof kLanguagePictures / sizeof kLanguagePictures[0] == kLanguageCount);

// A control in parent; 0, without asking the host, when parent is 0.
Control CreateIn(Control parent, u32 kind, i32 x, i32 y, i32 width, i32 height, Font font,
                 const char *text) {
  if (!parent) return 0;
  return gCoreFunction->CreateControl(parent, kind, 0, x, y, width, height, font, text);
}

void SetWhiteBack(Control control) {
  if (control) gCoreFunction->SetControlBackColor(control, cRGB_WhiteColor);
}

// The dialog, hidden, with everything in it; consumedDialog stays 0 when the
// host does not make the window.
void BuildDialog(i32 kind) {
  // Centred; on a screen narrower than the dialog, at the left edge.
  i32 x = (i32(g->screenWidth) - kDialogWidth) / 2;
  if (x < 0) x = 0;
  g->consumedDialog = gCoreFunction->CreateControl(0, kControlWindow, kWindowFlags, x, kDialogY,
                                                   kDialogWidth, kDialogHeight, 0, kTitle);
  const Control dialog = g->consumedDialog;
  if (!dialog) return;
  gCoreFunction->HideControl(dialog);
  gCoreFunction->SetControlBackColor(dialog, cRGB_Gray3Color);

  const Control noticeBox = CreateIn(dialog, kControlGroupBox, kNoticeBoxX, kNoticeBoxY,
                                     kNoticeBoxWidth, kNoticeBoxHeight, g->fontDefault12, "");
  CreateIn(noticeBox, kControlPicture, kPictureInset, kPictureInset, kNoticeWidth, kNoticeHeight, 0,
           kEnglishNotice);

  const Control panel = CreateIn(dialog, kControlGroupBox, kPanelX, kPanelY, kPanelWidth,
                                 kPanelHeight, g->fontDefault12, "");
  SetWhiteBack(panel);
  g->languageIndex = g->languageAtOpen;
  g->languageHighlightY = g->languageAtOpen * kArrowStep + kArrowTop;
  g->languageHighlight = CreateIn(panel, kControlPicture, kArrowX, g->languageHighlightY,
                                  kArrowWidth, kArrowHeight, 0, kArrow);
  CreateIn(panel, kControlPicture, kListX, kListY, kListWidth, kListHeight, 0, kLanguageList);

  CreateDefaultButton(dialog, &g->consumedDialogOkButtonPressed, &g->consumedDialogOkButton, kOkX,
                      kOkY, kOkWidth, kOkHeight, g->fontDefault12, "OK");
  i32 y = kTranslationBoxY;
  AddLanguages(panel, nullptr, kLanguagePictures, kind, &y);
}

}  // namespace

// Builds the dialog on the first call, then shows it and opens the language
// picker; a later call shows it again as it was left. Without a dialog
// window the picker stays closed, so the keys keep their usual meaning.
// kind: 2 for a consumed battery that also failed, the only form there is.
void ShowNoWarrantyDialog(i32 kind) {
  if (!g->consumedDialog) BuildDialog(kind);
  if (!g->consumedDialog) return;
  gCoreFunction->ShowControl(g->consumedDialog);
  g->languageMenuOpen = 1;
  gCoreFunction->ProcessEvents();
}

// Creates the translation box at *y in the dialog and in it one picture a
// language, each over the others; only that of languageAtOpen stays shown.
// A picture the host cannot make stays 0. Returns 0.
i32 AddLanguages(Control, void *, const void *, i32, i32 *y) {
  g->languageCount = kLanguageCount;
  const i32 top = y ? *y : kTranslationBoxY;
  const Control box = CreateIn(g->consumedDialog, kControlGroupBox, kTranslationBoxX, top,
                               kTranslationBoxWidth, kTranslationBoxHeight, g->fontDefault12, "");
  SetWhiteBack(box);
  for (i32 i = 0; i < i32(kLanguageCount); ++i) {
    g->languageItems[i] = CreateIn(box, kControlPicture, kPictureInset, kPictureInset,
                                   kTranslationWidth, kTranslationHeight, 0, kLanguagePictures[i]);
    if (g->languageItems[i] && i != g->languageAtOpen)
      gCoreFunction->HideControl(g->languageItems[i]);
  }
  return 0;
}
