import { describe, expect, it } from 'vitest';
import { pickLanguage, words } from './i18n';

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
