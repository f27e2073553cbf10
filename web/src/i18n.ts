// The page's own words in German and English; the core's messages come from its catalogue.
import type { Language } from './protocol';

const de = {
  title: 'Zarvelo – Startbild und Paletten im Browser',
  language: 'Sprache',
  open: 'DNL-Datei öffnen',
  save: 'DNL-Datei speichern',
  undo: 'Rückgängig',
  redo: 'Wiederherstellen',
  colourMode: 'Farbmodus',
  modeNormal: 'normal',
  modeDay: 'immer Tag',
  modeSwap: 'Tag und Nacht tauschen',
  modeNight: 'immer Nacht',
  drop: 'Oder eine DNL-Datei hierher ziehen. Nichts verlässt diesen Computer.',
  noFile: 'Keine Datei geladen.',
  startImage: 'Startbild',
  dspLogo: 'DSP-Logo',
  day: 'Tag',
  night: 'Nacht',
  grid: 'Gitterlinien',
  dspOverlay: 'DSP-Logo einblenden',
  palettes: 'Paletten',
  dayPalette: 'Tag-Palette',
  nightPalette: 'Nacht-Palette',
  colours: (n: number) => `Farben im Startbild: ${n}`,
  available: (n: number) => `Freie Paletteneinträge: ${n}`,
  info: 'Software-Information',
  version: (n: number) => `Firmware-Version ${n}`,
  dayNightDiffers: 'Das Startbild sieht bei Nacht anders aus.',
  fix: 'Korrigieren?',
  entry: 'Paletteneintrag',
  newColour: 'Farbe',
  setColour: 'Farbe ändern',
  photo: 'Foto anpassen',
  photoFile: 'Foto wählen',
  target: 'Ziel',
  crop: 'Zuschnitt',
  cropFill: 'füllen',
  cropFit: 'einpassen',
  cropStretch: 'strecken',
  colourCount: 'Farbanzahl (0: alle freien)',
  background: 'Hintergrundfarbe',
  fitting: 'Foto wird angepasst …',
  apply: 'Übernehmen',
  result: 'Ergebnis, wie das Gerät es zeigt',
  unsaved: 'Es gibt ungespeicherte Änderungen.',
  saved: 'Gespeichert.',
  modified: 'geändert',
};

type Words = typeof de;

const en: Words = {
  title: 'Zarvelo – start image and palettes in the browser',
  language: 'Language',
  open: 'Open DNL file',
  save: 'Save DNL file',
  undo: 'Undo',
  redo: 'Redo',
  colourMode: 'Colour mode',
  modeNormal: 'normal',
  modeDay: 'always day',
  modeSwap: 'swap day and night',
  modeNight: 'always night',
  drop: 'Or drop a DNL file here. Nothing leaves this computer.',
  noFile: 'No file loaded.',
  startImage: 'Start image',
  dspLogo: 'DSP logo',
  day: 'Day',
  night: 'Night',
  grid: 'Grid lines',
  dspOverlay: 'Show DSP logo',
  palettes: 'Palettes',
  dayPalette: 'Day palette',
  nightPalette: 'Night palette',
  colours: (n: number) => `Colours in the start image: ${n}`,
  available: (n: number) => `Free palette entries: ${n}`,
  info: 'Software information',
  version: (n: number) => `Firmware version ${n}`,
  dayNightDiffers: 'The start image looks different at night.',
  fix: 'Correct?',
  entry: 'Palette entry',
  newColour: 'Colour',
  setColour: 'Change colour',
  photo: 'Fit a photo',
  photoFile: 'Choose photo',
  target: 'Target',
  crop: 'Crop',
  cropFill: 'fill',
  cropFit: 'fit',
  cropStretch: 'stretch',
  colourCount: 'Colour count (0: every free one)',
  background: 'Background colour',
  fitting: 'Fitting the photo …',
  apply: 'Apply',
  result: 'Result as the unit shows it',
  unsaved: 'There are unsaved changes.',
  saved: 'Saved.',
  modified: 'modified',
};

export const words: Record<Language, Words> = { de, en };

// German for a browser that prefers German before English, else English.
export function pickLanguage(preferred: readonly string[]): Language {
  for (const tag of preferred) {
    const primary = tag.toLowerCase().split('-')[0];
    if (primary === 'de') return 'de';
    if (primary === 'en') return 'en';
  }
  return preferred.length === 0 ? 'de' : 'en';
}
