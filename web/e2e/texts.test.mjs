// Texts, exports and the crop frame in Chromium against zarvelo-cli: every download equal to
// what the command line tool writes for the same input and edits.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { answered, cliFile, download, exported, open, openPage, png, sample, start, stop, work } from './harness.mjs';

before(() => start(1));
after(stop);

// The rows of a "Texte speichern" file (Windows-1252, CR LF) as byte arrays.
function lines(txt) {
  const out = [];
  let from = 0;
  for (let i = 0; i + 1 < txt.length; ++i) {
    if (txt[i] === 13 && txt[i + 1] === 10) { out.push(txt.subarray(from, i)); from = i + 2; ++i; }
  }
  return out;
}

describe('texts in the page', () => {
  test('a text changed, applied and saved equals set-text; a refused one changes nothing', async () => {
    const { context, page } = await openPage();
    const input = sample(3);
    await open(page, input);
    const rows = await page.locator('#text-list option').allTextContents();
    assert.ok(rows.length > 100, 'the texts are listed');
    // A text of a few letters, replaced by as many: within its net length.
    const index = rows.findIndex((r) => /^\d+: [A-Za-z]{4,}$/.test(r));
    assert.ok(index >= 0);
    const length = rows[index].split(': ')[1].length;
    const number = index + 1;
    const list = page.getByLabel('Textliste');
    await list.selectOption(String(index));
    await page.waitForFunction((n) => document.getElementById('text-number').textContent === `Text Nr: ${n}`, number);
    assert.match(await page.locator('#text-room').textContent(), new RegExp(`höchstens ${length} Zeichen`));

    // Longer than the unit allows: the core's message, nothing stored.
    const edit = page.getByLabel('Text', { exact: true });
    await edit.fill('Z'.repeat(length + 300));
    await answered(page, () => page.getByRole('button', { name: 'Text eintragen' }).click());
    assert.ok((await page.getByRole('alert').textContent()).length > 10);
    assert.equal(await page.getByRole('button', { name: 'Texte in die Datei schreiben' }).isDisabled(), true);

    const typed = 'Ä' + 'z'.repeat(length - 1);
    await edit.fill(typed);
    await answered(page, () => edit.press('Enter'));
    assert.equal(await page.getByRole('alert').textContent(), '');
    assert.equal(await page.locator('#text-list option').nth(index).textContent(), `${number}: ${typed}`);
    await answered(page, () => page.getByRole('button', { name: 'Texte in die Datei schreiben' }).click());
    assert.equal(await page.getByRole('button', { name: 'Texte in die Datei schreiben' }).isDisabled(), true);
    const expected = cliFile('text.DNL', 'set-text', input, String(number), '@OUT', '--text', typed);
    assert.ok((await download(page)).equals(expected), 'saved as set-text');

    // One step: undone, the save is the file as loaded; redone, the text is back in the list.
    await answered(page, () => page.getByRole('button', { name: 'Rückgängig' }).click());
    assert.notEqual(await page.locator('#text-list option').nth(index).textContent(), `${number}: ${typed}`);
    assert.ok((await download(page)).equals(cliFile('text-undone.DNL', 'save', input, '@OUT')));
    await answered(page, () => page.getByRole('button', { name: 'Wiederherstellen' }).click());
    assert.equal(await page.locator('#text-list option').nth(index).textContent(), `${number}: ${typed}`);
    assert.ok((await download(page)).equals(expected));

    // A text stored but not yet written into the file: undo asks first, and declining keeps it.
    const other = 'y'.repeat(length);
    await list.selectOption(String(index));
    await edit.fill(other);
    await answered(page, () => edit.press('Enter'));
    assert.equal(await page.locator('#text-list option').nth(index).textContent(), `${number}: ${other}`);
    let asked = '';
    page.once('dialog', (dialog) => { asked = dialog.message(); dialog.dismiss(); });
    await page.getByRole('button', { name: 'Rückgängig' }).click();
    assert.match(asked, /nicht in die Datei geschrieben/);
    assert.equal(await page.locator('#text-list option').nth(index).textContent(), `${number}: ${other}`);
    await context.close();
  });

  test('search finds the next row containing the pattern, folded', async () => {
    const { context, page } = await openPage();
    await open(page, sample(3));
    const rows = (await page.locator('#text-list option').allTextContents()).map((r) => r.replace(/^\d+: /, ''));
    const word = rows.find((r) => /^[A-Za-z]{5,}/.test(r)).slice(0, 5);
    const hits = rows.flatMap((r, i) => (r.toUpperCase().includes(word.toUpperCase()) ? [i] : []));
    await page.getByLabel('Suche').fill(word.toLowerCase());
    for (const hit of hits.slice(0, 2)) {
      await answered(page, () => page.getByRole('button', { name: 'Weitersuchen' }).click());
      await page.waitForFunction((n) => document.getElementById('text-list').selectedIndex === n, hit);
    }
    await page.getByLabel('Suche').fill('qqqqxqqqq');
    await answered(page, () => page.getByRole('button', { name: 'Weitersuchen' }).click());
    assert.equal(await page.locator('#search-result').textContent(), 'Nicht gefunden.');
    await context.close();
  });

  test('TXT and TSV exports equal zarvelo-cli texts; a translator\'s file imported equals import-texts', async () => {
    const { context, page } = await openPage();
    const input = sample(6);
    await open(page, input);
    const txt = await exported(page, 'Texte speichern (TXT)');
    assert.ok(txt.equals(cliFile('texts.TXT', 'texts', input, '@OUT')));
    const tsv = await exported(page, 'Tabelle für Übersetzer (TSV)');
    cliFile('texts-for-table.TXT', 'texts', input, '@OUT', '--table', join(work, 'texts.TSV'));
    assert.ok(tsv.equals(readFileSync(join(work, 'texts.TSV'))));

    // The translator changes two texts, each keeping its length.
    const rows = lines(txt);
    const changed = rows.map((r) => Buffer.from(r));
    const picks = rows.flatMap((r, i) => (r.length >= 4 && /^[A-Za-z ]+$/.test(r.toString('latin1')) ? [i] : [])).slice(0, 2);
    assert.equal(picks.length, 2);
    for (const i of picks) changed[i] = Buffer.from('Q'.repeat(rows[i].length), 'latin1');
    const translated = join(work, 'translated.TXT');
    writeFileSync(translated, Buffer.concat(changed.flatMap((r) => [r, Buffer.from('\r\n')])));

    // A file that is no text file: the message, nothing changed.
    const binary = join(work, 'binary.TXT');
    writeFileSync(binary, Buffer.from([0x41, 0, 0x42, 13, 10]));
    await answered(page, () => page.getByLabel('Textdatei laden').setInputFiles(binary));
    assert.ok((await page.getByRole('alert').textContent()).length > 10);
    assert.equal(await page.getByRole('button', { name: 'Texte in die Datei schreiben' }).isDisabled(), true);
    assert.equal(await page.locator('#import-report').isHidden(), true);

    // UTF-8 but for one byte: refused unless the user chooses Windows-1252 for the whole file.
    const strays = join(work, 'strays.TXT');
    const strayRows = changed.map((r) => Buffer.from(r));
    strayRows[picks[0]] = Buffer.concat([Buffer.from('Q'.repeat(rows[picks[0]].length - 2), 'latin1'), Buffer.from('\u00e4', 'utf8')]);
    strayRows[picks[1]] = Buffer.concat([Buffer.from('Q'.repeat(rows[picks[1]].length - 1), 'latin1'), Buffer.from([0xE4])]);
    writeFileSync(strays, Buffer.concat(strayRows.flatMap((r) => [r, Buffer.from('\r\n')])));
    page.once('dialog', (dialog) => dialog.dismiss());
    await answered(page, () => page.getByLabel('Textdatei laden').setInputFiles(strays));
    const refusal = await page.getByRole('alert').textContent();
    assert.ok(refusal.includes('strays.TXT') && refusal.includes('0xE4'), refusal);
    assert.equal(await page.locator('#import-report').isHidden(), true);
    assert.equal(await page.getByRole('button', { name: 'Texte in die Datei schreiben' }).isDisabled(), true);
    page.once('dialog', (dialog) => dialog.accept());
    await answered(page, () => page.getByLabel('Textdatei laden').setInputFiles(strays), 2);
    assert.equal(await page.getByRole('alert').textContent(), '');
    assert.equal(await page.locator('#import-report').isHidden(), false);
    await answered(page, () => page.getByRole('button', { name: 'Texte in die Datei schreiben' }).click());
    const asWindows1252 = cliFile('strays.DNL', 'import-texts', input, strays, '@OUT', '--partial', '--encoding', 'windows-1252');
    assert.ok((await download(page)).equals(asWindows1252), 'saved as import-texts --encoding windows-1252');
    await answered(page, () => page.keyboard.press('Control+z'));

    await answered(page, () => page.getByLabel('Textdatei laden').setInputFiles(translated));
    assert.equal(await page.getByRole('alert').textContent(), '');
    assert.equal(await page.locator('#report-summary').textContent(), '2 Texte übernommen, 0 abgelehnt.');
    assert.equal(await page.locator('#text-list option.imported').count(), 2);
    await answered(page, () => page.getByRole('button', { name: 'Texte in die Datei schreiben' }).click());
    const expected = cliFile('imported.DNL', 'import-texts', input, translated, '@OUT');
    assert.ok((await download(page)).equals(expected), 'saved as import-texts');
    await context.close();
  });
});

describe('exports', () => {
  test('BIN and BMP downloads equal zarvelo-cli bin, export-image and export-logo', async () => {
    const { context, page } = await openPage();
    let logos = 0;
    for (const n of [1, 3, 9, 11]) {
      const input = sample(n);
      await open(page, input);
      assert.ok((await exported(page, 'BIN-Datei exportieren')).equals(cliFile(`${n}.BIN`, 'bin', input, '@OUT')), `BIN ${n}`);
      assert.ok((await exported(page, 'Startbild als BMP')).equals(cliFile(`${n}.BMP`, 'export-image', input, '@OUT')), `BMP ${n}`);
      if (!(await page.getByRole('button', { name: 'DSP-Logo als BMP' }).isDisabled())) {
        ++logos;
        await page.getByText('Nacht', { exact: true }).click();
        assert.ok((await exported(page, 'DSP-Logo als BMP')).equals(cliFile(`${n}-logo.BMP`, 'export-logo', input, '@OUT', '--night')), `logo ${n}`);
        await page.getByText('Tag', { exact: true }).click();
      }
    }
    assert.ok(logos > 0, 'a sample with a DSP logo');
    await context.close();
  });
});

describe('the crop frame', () => {
  test('a frame zoomed and dragged fits the part it covers, as zarvelo-cli fits that part cut out', async () => {
    const width = 640, height = 468;
    const pixel = (x, y) => [(x * 7 + y) & 255, (y * 5) & 255, ((x >> 2) * (y >> 2)) & 255];
    const picture = join(work, 'big.png');
    writeFileSync(picture, png(width, height, pixel));
    const { context, page } = await openPage();
    const input = sample(3);
    await open(page, input);
    await page.getByLabel('Foto wählen').setInputFiles(picture);
    await answered(page, () => page.getByRole('button', { name: 'Foto anpassen' }).click());
    const centred = await page.evaluate(() => document.getElementById('fit-result').toDataURL());

    // Zoom 2: a frame of 320 x 234 photo pixels, centred at first.
    await answered(page, () => page.getByLabel('Zoom', { exact: true }).fill('2'));
    // Dragged 30 and 20 screen pixels up-left: the crop view shows the photo at half size.
    const box = await page.locator('#crop-view').boundingBox();
    const k = (await page.locator('#crop-view').evaluate((c) => c.clientWidth)) / width;  // screen pixels per photo pixel
    const [dx, dy] = [-30, -20];
    await answered(page, async () => {
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width / 2 + dx / 2, box.y + box.height / 2 + dy / 2);
      await page.mouse.move(box.x + box.width / 2 + dx, box.y + box.height / 2 + dy);
      await page.mouse.up();
    });
    const frame = await page.evaluate(() => JSON.parse(document.body.dataset.frame));
    // The frame moved with the mouse, its corner on whole photo pixels.
    const [left, top] = frame;
    assert.deepEqual(frame, [Math.round(160 + dx / k), Math.round(117 + dy / k), 320, 234]);
    assert.notEqual(await page.evaluate(() => document.getElementById('fit-result').toDataURL()), centred);
    await answered(page, () => page.getByRole('button', { name: 'Übernehmen' }).click());

    // The covered part on its own is already 320 x 234: zarvelo-cli fits it unscaled.
    const part = join(work, 'part.png');
    writeFileSync(part, png(320, 234, (x, y) => pixel(x + left, y + top)));
    const expected = cliFile('cropped.DNL', 'import-image', input, '@OUT', '--image', part, '--fit', '--crop', 'fill');
    assert.ok((await download(page)).equals(expected));
    await context.close();
  });
});
