// Small decisions about files the page makes itself.

// A BMP file goes through the core's own decoder, so its colours stay exact.
export function isBmp(bytes: Uint8Array): boolean {
  return bytes.length >= 2 && bytes[0] === 0x42 && bytes[1] === 0x4d;
}

// The name a save proposes: the opened file's name, with .DNL when it had no extension.
export function downloadName(opened: string): string {
  const base = opened.split(/[\\/]/).pop() || '';
  if (!base) return 'zarvelo.DNL';
  return /\.[^.]+$/.test(base) ? base : `${base}.DNL`;
}

// "#rrggbb" of a colour input as 0xRRGGBB; black for anything else.
export function parseColour(value: string): number {
  const m = /^#?([0-9a-f]{6})$/i.exec(value.trim());
  return m ? parseInt(m[1], 16) : 0;
}

// The name an export proposes: the opened file's name with `suffix` and the export's extension.
export function exportName(opened: string, extension: string, suffix = ''): string {
  const base = opened.split(/[\\/]/).pop() || 'zarvelo';
  return `${base.replace(/\.[^.]+$/, '') || 'zarvelo'}${suffix}.${extension}`;
}
