// The page in Chromium against zarvelo-cli: every download must equal what the command line
// tool writes for the same input and settings.
// Needs ZARVELO_CLI (the native zarvelo-cli), ZARVELO_SAMPLES (a folder of sample DNL files)
// and a built page in web/dist.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { answered, cliFile, download, open, openPage, png, sample, start, stop, work } from './harness.mjs';

before(() => start(0));
after(stop);

describe('the page against zarvelo-cli', () => {
  test('open and save gives the bytes of a save, for several versions', async () => {
    const { context, page } = await openPage();
    for (const n of [1, 3, 6, 9, 11]) {
      const input = sample(n);
      await open(page, input);
      assert.equal(await page.locator('#message').textContent(), '');
      const saved = await download(page);
      assert.ok(saved.equals(cliFile(`save-${n}.DNL`, 'save', input, '@OUT')), `sample ${n}`);
      assert.equal(await page.locator('#status').textContent(), input.split('/').pop());
    }
    await context.close();
  });

  test('a refused DNL shows the message and changes nothing', async () => {
    const { context, page } = await openPage();
    const input = sample(3);
    await open(page, input);
    const status = await page.locator('#status').textContent();
    const damaged = join(work, 'damaged.DNL');
    const bytes = readFileSync(input);
    writeFileSync(damaged, bytes.subarray(0, bytes.length >> 1));
    await open(page, damaged);
    const message = await page.getByRole('alert').textContent();
    assert.ok(message.length > 10, 'a message is shown');
    assert.equal(await page.locator('#status').textContent(), status);
    assert.ok((await download(page)).equals(cliFile('refused.DNL', 'save', input, '@OUT')));
    // The same refusal in English once the page speaks it.
    await answered(page, () => page.getByLabel('Sprache').selectOption('en'));
    await open(page, damaged, 'Open DNL file');
    assert.notEqual(await page.getByRole('alert').textContent(), message);
    await context.close();
  });

  test('grid lines off, undo and redo, then save as zarvelo-cli --grid off', async () => {
    const { context, page } = await openPage();
    const input = sample(3);
    await open(page, input);
    const grid = page.getByLabel('Gitterlinien');
    assert.equal(await grid.isChecked(), true, 'the sample has its grid lines on');
    await answered(page, () => grid.uncheck());
    await answered(page, () => page.keyboard.press('Control+z'));
    assert.equal(await grid.isChecked(), true);
    await answered(page, () => page.getByRole('button', { name: 'Wiederherstellen' }).click());
    assert.equal(await grid.isChecked(), false);
    assert.ok((await download(page)).equals(cliFile('grid.DNL', 'save', input, '@OUT', '--grid', 'off')));
    // A change not saved yet: leaving the page warns first.
    const asked = [];
    page.on('dialog', (dialog) => { asked.push(dialog.type()); dialog.dismiss(); });
    await answered(page, () => grid.check());
    await page.close({ runBeforeUnload: true });
    await page.waitForTimeout(300);
    assert.deepEqual(asked, ['beforeunload']);
    await context.close();
  });

  test('a photo fitted with each crop mode and applied saves as import-image --fit', async () => {
    const picture = join(work, 'photo.png');
    writeFileSync(picture, png(400, 250, (x, y) => [(x * 5) & 255, (y * 3 + x) & 255, (x * y) & 255]));
    const { context, page } = await openPage('en-GB');
    const input = sample(3);
    for (const [index, crop] of ['fill', 'fit', 'stretch'].entries()) {
      await open(page, input, 'Open DNL file');
      await page.getByLabel('Choose photo').setInputFiles(picture);
      await page.getByLabel('Crop').selectOption(String(index));
      await answered(page, () => page.getByRole('button', { name: 'Fit a photo' }).click());
      assert.equal(await page.getByRole('alert').textContent(), '');
      assert.match(await page.locator('#quality').textContent(), /SSIM/);
      await answered(page, () => page.getByRole('button', { name: 'Apply' }).click());
      const expected = cliFile(`photo-${crop}.DNL`, 'import-image', input, '@OUT', '--image', picture, '--fit', '--crop', crop);
      assert.ok((await download(page, 'Save DNL file')).equals(expected), crop);
    }
    await context.close();
  });

  test('a refused photo shows the message and changes nothing', async () => {
    const notPicture = join(work, 'photo-broken.png');
    writeFileSync(notPicture, 'kein Bild');
    const { context, page } = await openPage();
    const input = sample(3);
    await open(page, input);
    await page.getByLabel('Foto wählen').setInputFiles(notPicture);
    await answered(page, () => page.getByRole('button', { name: 'Foto anpassen' }).click());
    assert.ok((await page.getByRole('alert').textContent()).length > 10);
    assert.equal(await page.getByRole('button', { name: 'Übernehmen' }).isDisabled(), true);
    assert.equal(await page.getByRole('button', { name: 'Rückgängig' }).isDisabled(), true);
    assert.ok((await download(page)).equals(cliFile('photo-refused.DNL', 'save', input, '@OUT')));
    await context.close();
  });

  test('"Korrigieren?" saves as zarvelo-cli --fix-day-night; a colour change is undone whole', async () => {
    const { context, page } = await openPage();
    const input = sample(3);
    const plain = cliFile('plain.DNL', 'save', input, '@OUT');
    await open(page, input);
    await page.getByLabel('Paletteneintrag').fill('7');
    await page.getByLabel('Farbe', { exact: true }).fill('#123456');
    await answered(page, () => page.getByRole('button', { name: 'Farbe ändern' }).click());
    assert.equal(await page.getByRole('button', { name: 'Rückgängig' }).getAttribute('title'), 'Rückgängig: Farbe ändern');
    assert.ok(!(await download(page)).equals(plain), 'the colour is saved');
    await answered(page, () => page.getByRole('button', { name: 'Rückgängig' }).click());
    assert.ok((await download(page)).equals(plain), 'undone, the file is as before');
    await answered(page, () => page.getByRole('button', { name: 'Korrigieren?' }).click());
    const before = Number(await page.evaluate(() => document.body.dataset.calls));
    const [file] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
    await page.waitForFunction((n) => Number(document.body.dataset.calls) >= n, before + 2);
    assert.ok(readFileSync(await file.path()).equals(cliFile('fixed.DNL', 'save', input, '@OUT', '--fix-day-night')));
    await context.close();
  });

  test('works offline after the first visit', async () => {
    const { context, page } = await openPage();
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await context.setOffline(true);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await open(page, sample(6));
    assert.equal(await page.locator('#message').textContent(), '');
    await context.close();
  });
});

describe('before the core has started', () => {
  test('the page is usable at once; a file opened meanwhile opens when the core is there', async () => {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const { context, page } = await openPage('de-DE', {},
      (p) => p.route(/\.wasm$/, async (route) => { await held; await route.continue(); }));
    assert.equal(await page.evaluate(() => document.body.dataset.core), undefined, 'the core is held back');
    const input = sample(3);
    await page.getByLabel('DNL-Datei öffnen', { exact: true }).setInputFiles(input);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => document.body.dataset.calls), undefined, 'the file waits for the core');
    release();
    await page.waitForFunction(() => Number(document.body.dataset.calls || 0) >= 1);
    assert.equal(await page.locator('#status').textContent(), input.split('/').pop());
    assert.ok((await download(page)).equals(cliFile('early.DNL', 'save', input, '@OUT')));
    await context.close();
  });
});

describe('what the page draws', () => {
  // The worker sends a picture only when it changed and keeps the last photo decoded: the
  // canvases must still follow every step, and a newly chosen photo must be fitted, not the last.
  test('a second photo is fitted, not the first again; the canvases follow undo, redo and the day view', async () => {
    const first = join(work, 'first.png');
    const second = join(work, 'second.png');
    writeFileSync(first, png(400, 300, (x, y) => [(x * 3) & 255, (y * 2) & 255, 90]));
    writeFileSync(second, png(400, 300, (x, y) => [40, (x + y) & 255, (y * 7) & 255]));
    const { context, page } = await openPage();
    const input = sample(3);
    await open(page, input);
    const picture = (id) => page.evaluate((i) => document.getElementById(i).toDataURL(), id);
    const both = async () => {
      const day = await picture('start');
      await page.getByRole('radio', { name: 'Nacht' }).check();
      const night = await picture('start');
      await page.getByRole('radio', { name: 'Tag' }).check();
      return { day, night };
    };
    const opened = await both();
    assert.equal(await picture('start'), opened.day, 'the day view again');

    const fit = async (file) => {
      await page.getByLabel('Foto wählen').setInputFiles(file);
      await answered(page, () => page.getByRole('button', { name: 'Foto anpassen' }).click());
      return picture('fit-result');
    };
    const firstResult = await fit(first);
    const secondResult = await fit(second);
    assert.notEqual(secondResult, firstResult, 'the second photo is fitted');
    assert.equal(await fit(first), firstResult, 'the first photo once more');
    await fit(second);
    await answered(page, () => page.getByRole('button', { name: 'Übernehmen' }).click());
    const applied = await both();
    assert.notEqual(applied.day, opened.day);

    for (const [button, expected] of [['Rückgängig', opened], ['Wiederherstellen', applied], ['Rückgängig', opened]]) {
      await answered(page, () => page.getByRole('button', { name: button }).click());
      assert.deepEqual(await both(), expected, button);
    }
    await answered(page, () => page.getByRole('button', { name: 'Wiederherstellen' }).click());
    const expected = cliFile('second.DNL', 'import-image', input, '@OUT', '--image', second, '--fit');
    assert.ok((await download(page)).equals(expected));
    await context.close();
  });
});
