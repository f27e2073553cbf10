import { describe, expect, it } from 'vitest';
import { downloadName, exportName, isBmp, parseColour, pictureFormat } from './files';
import { probes } from './probes';

describe('files', () => {
  it('tells a BMP by its first bytes', () => {
    expect(isBmp(new Uint8Array([0x42, 0x4d, 0]))).toBe(true);
    expect(isBmp(new Uint8Array([0x42]))).toBe(false);
    expect(isBmp(new Uint8Array([0x89, 0x50, 0x4e, 0x47]))).toBe(false);
  });

  it.each([
    ['Beispiel.DNL', 'Beispiel.DNL'],
    ['C:\\Navi\\update.dnl', 'update.dnl'],
    ['/home/a/Navi Update', 'Navi Update.DNL'],
    ['', 'zarvelo.DNL'],
  ])('proposes %j as %j', (opened, expected) => {
    expect(downloadName(opened)).toBe(expected);
  });

  it.each([
    ['Beispiel.DNL', 'BIN', '', 'Beispiel.BIN'],
    ['C:\\Navi\\update.v2.dnl', 'BMP', '_DSP', 'update.v2_DSP.BMP'],
    ['/home/a/Navi Update', 'TXT', '', 'Navi Update.TXT'],
    ['.DNL', 'TSV', '', 'zarvelo.TSV'],
    ['', 'BIN', '', 'zarvelo.BIN'],
  ])('names the export of %j with %s as %j', (opened, extension, suffix, expected) => {
    expect(exportName(opened, extension, suffix)).toBe(expected);
  });

  it.each([
    ['#1a2B3c', 0x1a2b3c],
    ['ffffff', 0xffffff],
    ['#fff', 0],
    ['red', 0],
  ])('reads the colour %j', (value, expected) => {
    expect(parseColour(value)).toBe(expected);
  });

  const bytes = (text: string, ...head: number[]) => new Uint8Array([...head, ...Array.from(text, (c) => c.charCodeAt(0))]);
  it.each([
    ['a JPEG', bytes('\xe0', 0xff, 0xd8, 0xff), 'JPEG'],
    ['a PNG', bytes('\x89PNG\r\n\x1a\n'), 'PNG'],
    ['a GIF', bytes('GIF89a'), 'GIF'],
    ['a WebP', bytes('RIFF\0\0\0\0WEBPVP8 '), 'WebP'],
    ['a BMP', bytes('BM\0\0'), 'BMP'],
    ['a TIFF', bytes('II*\0'), 'TIFF'],
    ['a JPEG XL in its box', bytes('\0\0\0\x0cJXL \r\n'), 'JPEG XL'],
    ['an iPhone HEIC', bytes('\0\0\0\x18ftypheic\0\0\0\0'), 'HEIC'],
    ['a RIFF that is no WebP', bytes('RIFF\0\0\0\0AVI '), null],
    ['an MP4 video', bytes('\0\0\0\x18ftypisom'), null],
    ['text', bytes('kein Bild'), null],
    ['nothing', bytes(''), null],
  ])('tells %s by its first bytes', (_, head, expected) => {
    expect(pictureFormat(head)).toBe(expected);
  });

  it('knows the probes of the formats only some browsers decode as what they are', () => {
    for (const [format, base64] of Object.entries(probes)) {
      expect(pictureFormat(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)))).toBe(format);
    }
  });
});
