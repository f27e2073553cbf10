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

// Formats every browser the page runs in decodes, besides BMP through the core.
export const commonFormats = ['JPEG', 'PNG', 'GIF', 'WebP', 'BMP'] as const;
export type PictureFormat = (typeof commonFormats)[number] | 'AVIF' | 'HEIC' | 'JPEG XL' | 'TIFF';

// The format a picture file's first bytes name; null for none the page knows.
export function pictureFormat(bytes: Uint8Array): PictureFormat | null {
  const ascii = (from: number, to: number) => String.fromCharCode(...bytes.subarray(from, to));
  if (bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff) return 'JPEG';
  if (ascii(0, 8) === '\x89PNG\r\n\x1a\n') return 'PNG';
  if (ascii(0, 4) === 'GIF8') return 'GIF';
  if (ascii(0, 4) === 'RIFF' && ascii(8, 12) === 'WEBP') return 'WebP';
  if (isBmp(bytes)) return 'BMP';
  if ((bytes[0] === 0xff && bytes[1] === 0x0a) || ascii(4, 8) === 'JXL ') return 'JPEG XL';
  if (ascii(0, 4) === 'II*\0' || ascii(0, 4) === 'MM\0*') return 'TIFF';
  if (ascii(4, 8) === 'ftyp') {
    const brand = ascii(8, 12);
    if (brand === 'avif' || brand === 'avis') return 'AVIF';
    if (['heic', 'heix', 'heim', 'heis', 'hevc', 'hevx', 'mif1', 'msf1'].includes(brand)) return 'HEIC';
  }
  return null;
}
