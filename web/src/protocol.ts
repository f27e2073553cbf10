// What the page and the core's worker say to each other.

export type Language = 'de' | 'en';

export interface CoreState {
  loaded: boolean;
  version: number;
  name: string;
  modified: boolean;
  grid: 'on' | 'off' | 'absent';
  dspLogo: boolean;
  vwOverlays: boolean;
  dayNight: 'identical' | 'differs' | 'none';
  colourCount: number;
  available: number;
  imageDataSize: number;
  info: string[];
  availableEntries: number[];
  undo: string | null;
  redo: string | null;
  fitted: boolean;
  quality: string;
  road: '' | 'photo' | 'classic';  // how the picture waiting for "Übernehmen" came in
  classic: { logo: boolean; original: number; maximum: number; written: number; available: number } | null;
  frame: [number, number, number, number];  // crop frame of the fit: x, y, width, height in photo pixels
  photo: [number, number];                  // the fitted photo's width and height
  zoom: number;
  texts: { generation: number; count: number; stored: number; refused: string };
}

// The text list as the session holds it; sent when its generation changed.
export interface TextRows {
  rows: string[];
  marks: string;   // per row: 0 none, 1 imported, 2 refused by an import
  stored: string;  // per row: 1 stored in this session
}

export interface TextInfo {
  gross: number;
  net: number;
  limit: number;
  warning: 'control' | 'unknown' | 'none';
  warningText: string;
}

export interface TextReport {
  refused: { position: number; line: string }[];
  note: string;
  summary: string;
}

export type PictureSlot = 'startDay' | 'startNight' | 'logoDay' | 'logoNight' | 'fit';

export interface View {
  state: CoreState;
  // Only the pictures that changed since the worker's last reply; null: no picture
  pictures: Partial<Record<PictureSlot, ImageBitmap | null>>;
  palettes: { day: Uint8Array; night: Uint8Array };
}

export interface FitSettings {
  target: 0 | 1;    // start image, DSP logo
  mode: 0 | 1 | 2;  // füllen, einpassen, strecken
  colours: number;  // 0: every available entry
  background: number;  // 0xRRGGBB
  keepLogo: boolean;   // a start image keeps the DSP logo's colours
  zoom: number;     // 1 .. 16 around the frame's centre
  centre: [number, number] | null;  // frame centre in photo pixels; null: centred
}

export type Request =
  | { op: 'init'; language: Language }
  | { op: 'language'; language: Language }
  | { op: 'load'; bytes: ArrayBuffer; name: string }
  | { op: 'grid'; on: boolean }
  | { op: 'undo' }
  | { op: 'redo' }
  | { op: 'fixDayNight'; day: boolean }
  | { op: 'colour'; day: boolean; index: number; rgb: [number, number, number] }
  | { op: 'save'; mode: number }
  | { op: 'accept'; mode: number }
  | { op: 'photo'; photo: number; bytes: ArrayBuffer }  // a chosen photo file and the page's number for it
  | { op: 'fit'; photo: number; settings: FitSettings }
  | { op: 'apply' }
  | { op: 'textInfo'; position: number; overlong: boolean }
  | { op: 'textStore'; position: number; text: string; overlong: boolean }
  | { op: 'textSearch'; pattern: string; restart: boolean }
  | { op: 'textExport'; table: boolean }
  | { op: 'textImport'; bytes: ArrayBuffer; overlong: boolean; encoding: 0 | 1 | 2; name: string }
  | { op: 'textAccept' }
  | { op: 'textReread' }
  | { op: 'exportBin' }
  | { op: 'exportBmp'; logo: boolean; day: boolean };

export interface Reply {
  id: number;
  ok: boolean;
  message: string;  // the core's refusal in the page's language, or empty
  view: View;
  lines?: Int32Array;  // step, x0, y0, x1, y1 of the globe lines (init only)
  bytes?: Uint8Array;  // the DNL file of a save, an export
  rows?: TextRows;     // when the text list changed
  info?: TextInfo | null;
  hit?: number;        // the row a search found, -1 for none
  report?: TextReport | null;
  photo?: { size: [number, number]; preview: ImageBitmap };  // a chosen photo: its size, a copy 320 pixels wide
  // a photo the browser could not decode and not of a format it takes: its format, if known,
  // and the formats it takes
  unknownFormat?: { format: string | null; formats: string[] };
  strayBytes?: boolean;  // a text file refused for being UTF-8 but for a few bytes
}
