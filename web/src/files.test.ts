import { describe, expect, it } from 'vitest';
import { downloadName, exportName, isBmp, parseColour } from './files';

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
});
