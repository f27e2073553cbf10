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
}

export interface Picture {
  width: number;
  height: number;
  rgb: Uint8Array;
}

export interface View {
  state: CoreState;
  start: { day: Picture; night: Picture };
  logo: { day: Picture; night: Picture };
  palettes: { day: Uint8Array; night: Uint8Array };
  fit: Picture | null;
}

export interface FitSettings {
  target: 0 | 1;    // start image, DSP logo
  mode: 0 | 1 | 2;  // füllen, einpassen, strecken
  colours: number;  // 0: every available entry
  background: number;  // 0xRRGGBB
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
  | { op: 'fit'; file: Blob; settings: FitSettings }
  | { op: 'apply' };

export interface Reply {
  id: number;
  ok: boolean;
  message: string;  // the core's refusal in the page's language, or empty
  view: View;
  lines?: Int32Array;  // step, x0, y0, x1, y1 of the globe lines (init only)
  bytes?: Uint8Array;  // the DNL file of a save
}
