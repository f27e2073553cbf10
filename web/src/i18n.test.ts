import { describe, expect, it } from 'vitest';
import { list, pickLanguage, words } from './i18n';

describe('pickLanguage', () => {
  it.each([
    [['de-DE', 'en'], 'de'],
    [['de-AT'], 'de'],
    [['en-GB', 'de'], 'en'],
    [['fr-FR', 'de-CH', 'en'], 'de'],
    [['fr-FR', 'it'], 'en'],
    [['EN-us'], 'en'],
    [[], 'de'],
  ] as const)('%j gives %s', (preferred, expected) => {
    expect(pickLanguage(preferred)).toBe(expected);
  });
});

describe('words', () => {
  it('has every word in both languages, of the same kind', () => {
    expect(Object.keys(words.en).sort()).toEqual(Object.keys(words.de).sort());
    for (const key of Object.keys(words.de) as (keyof typeof words.de)[]) {
      expect(typeof words.en[key]).toBe(typeof words.de[key]);
    }
  });

  it('keeps the names the controls are found by', () => {
    expect([words.de.open, words.de.save, words.de.undo, words.de.redo, words.de.apply, words.de.photo])
      .toEqual(['DNL-Datei öffnen', 'DNL-Datei speichern', 'Rückgängig', 'Wiederherstellen', 'Übernehmen', 'Foto anpassen']);
    expect([words.en.open, words.en.save, words.en.undo, words.en.redo, words.en.apply, words.en.photo])
      .toEqual(['Open DNL file', 'Save DNL file', 'Undo', 'Redo', 'Apply', 'Fit a photo']);
  });
});

describe('the unknown format message', () => {
  it.each([
    [[], ''],
    [['JPEG'], 'JPEG'],
    [['JPEG', 'PNG'], 'JPEG und PNG'],
    [['JPEG', 'PNG', 'AVIF'], 'JPEG, PNG und AVIF'],
  ])('lists %j as %j', (items, expected) => {
    expect(list(items, 'und')).toBe(expected);
  });

  it('names the format the browser cannot read, or says it is unknown, and lists what it takes', () => {
    expect(words.de.unknownFormat('HEIC', ['JPEG', 'PNG', 'AVIF']))
      .toBe('HEIC-Bilder kann dieser Browser nicht lesen. Die Browser-Ausgabe nimmt hier JPEG, PNG und AVIF.');
    expect(words.en.unknownFormat(null, ['JPEG', 'BMP']))
      .toBe('The format of this file is unknown. The browser edition takes JPEG and BMP here.');
  });
});
