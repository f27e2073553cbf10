// Pictures into the page against zarvelo-cli: a prepared BMP takes the exact road of the
// editor's picture import, other pictures the photo fit, into the start image or the DSP logo.
// Needs ZARVELO_CLI, ZARVELO_SAMPLES and a built page in web/dist (see harness.mjs).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { answered, bmp, cliFile, download, open, openPage, png, runCli, sample, start, stop, work } from './harness.mjs';

before(() => start(2));
after(stop);

const hasDspLogo = (n) => JSON.parse(String(runCli('info', sample(n), '--json'))).dsp_logo_supported === true;

function write(name, bytes) {
  const path = join(work, name);
  writeFileSync(path, bytes);
  return path;
}

// Fits (or imports) `picture` with the page's settings; gives the message shown.
async function fitOnPage(page, picture, { target = '0', colours = '0' } = {}) {
  await page.getByLabel('Foto wählen').setInputFiles(picture);
  await page.getByLabel('Ziel').selectOption(target);
  await page.getByLabel('Farbanzahl (0: alle freien)').fill(colours);
  await answered(page, () => page.getByRole('button', { name: 'Foto anpassen' }).click());
  return page.getByRole('alert').textContent();
}

// 160 colours in bands: a prepared start image.
const prepared = bmp(320, 234, (x, y) => [(x >> 5) * 25, ((y >> 5) * 30) & 255, (x + y) % 2 ? 40 : 200]);
// The same size with far more than 256 colours: a photo, not a prepared picture.
const rich = bmp(320, 234, (x, y) => [x & 255, y & 255, (x * y) & 255]);
const logo = bmp(79, 20, (x, y) => [x < 40 ? 250 : 10, (y * 12) & 255, x % 3 ? 0 : 128]);

describe('a prepared BMP through the exact road', () => {
  test('saves as zarvelo-cli import-image without --fit, with and without a colour count', async () => {
    const picture = write('prepared.bmp', prepared);
    const { context, page } = await openPage();
    for (const n of [3, 9]) {
      const input = sample(n);
      for (const colours of ['0', '40']) {
        await open(page, input);
        assert.equal(await fitOnPage(page, picture, { colours }), '');
        assert.match(await page.locator('#quality').textContent(), /^Vorbereitetes BMP exakt übernommen: Originalbild \d+ Farben/);
        assert.equal(await page.locator('#quality').textContent().then((q) => q.includes('SSIM')), false);
        await answered(page, () => page.getByRole('button', { name: 'Übernehmen' }).click());
        const args = colours === '0' ? [] : ['--colours', colours];
        const expected = cliFile(`classic-${n}-${colours}.DNL`, 'import-image', input, '@OUT', '--image', picture, ...args);
        assert.ok((await download(page)).equals(expected), `sample ${n}, ${colours} colours`);
      }
    }
    await context.close();
  });

  test('a prepared DSP logo saves as zarvelo-cli --logo', async () => {
    const n = [3, 6, 9, 11, 1].find(hasDspLogo);
    assert.ok(n, 'a sample with a DSP logo');
    const picture = write('logo.bmp', logo);
    const { context, page } = await openPage();
    await open(page, sample(n));
    assert.equal(await fitOnPage(page, picture, { target: '1' }), '');
    assert.match(await page.locator('#quality').textContent(), /Originallogo \d+ Farben/);
    await answered(page, () => page.getByRole('button', { name: 'Übernehmen' }).click());
    assert.ok((await download(page)).equals(cliFile('classic-logo.DNL', 'import-image', sample(n), '@OUT', '--logo', picture)));
    await context.close();
  });

  test('a BMP of the right size with more than 256 colours is fitted as a photo', async () => {
    const picture = write('rich.bmp', rich);
    const { context, page } = await openPage();
    const input = sample(3);
    await open(page, input);
    assert.equal(await fitOnPage(page, picture), '');
    assert.match(await page.locator('#quality').textContent(), /SSIM/);
    await answered(page, () => page.getByRole('button', { name: 'Übernehmen' }).click());
    assert.ok((await download(page)).equals(cliFile('rich.DNL', 'import-image', input, '@OUT', '--image', picture, '--fit')));
    await context.close();
  });

  test('refusals show the core\'s message and change nothing', async () => {
    const cut = write('cut.bmp', prepared.subarray(0, prepared.length - 4000));
    const picture = write('logo-refused.bmp', logo);
    const noLogo = [1, 3, 6, 9, 11, 13].find((n) => sample(n) && !hasDspLogo(n));
    const cases = [[sample(3), cut, '0'], ...(noLogo ? [[sample(noLogo), picture, '1']] : [])];
    const { context, page } = await openPage();
    for (const [input, file, target] of cases) {
      await open(page, input);
      const message = await fitOnPage(page, file, { target });
      assert.ok(message.length > 10, `a message for ${file}`);
      assert.equal(await page.getByRole('button', { name: 'Übernehmen' }).isDisabled(), true);
      assert.equal(await page.locator('#quality').textContent(), '');
      assert.equal(await page.getByRole('button', { name: 'Rückgängig' }).isDisabled(), true);
      assert.ok((await download(page)).equals(cliFile('classic-refused.DNL', 'save', input, '@OUT')));
    }
    assert.equal(cases.length, 2, 'a sample without a DSP logo');
    await context.close();
  });
});

describe('a photo into the DSP logo', () => {
  test('each crop mode saves as zarvelo-cli --logo PHOTO --fit', async () => {
    const n = [3, 6, 9, 11, 1].find(hasDspLogo);
    const photo = write('logo-photo.png', png(200, 90, (x, y) => [(x * 3) & 255, (y * 7) & 255, ((x ^ y) * 5) & 255]));
    const { context, page } = await openPage();
    for (const [index, crop] of ['fill', 'fit', 'stretch'].entries()) {
      await open(page, sample(n));
      await page.getByLabel('Zuschnitt').selectOption(String(index));
      assert.equal(await fitOnPage(page, photo, { target: '1' }), '');
      assert.match(await page.locator('#quality').textContent(), /SSIM/);
      const result = await page.locator('#fit-result').evaluate((c) => [c.width, c.height]);
      assert.deepEqual(result, [79, 20], 'the result is the logo');
      await answered(page, () => page.getByRole('button', { name: 'Übernehmen' }).click());
      const expected = cliFile(`logo-${crop}.DNL`, 'import-image', sample(n), '@OUT', '--logo', photo, '--fit', '--crop', crop);
      assert.ok((await download(page)).equals(expected), crop);
    }
    await context.close();
  });
});

describe('the DSP logo beside a photo as the start image', () => {
  test('keeps its colours unless unticked, as zarvelo-cli --fit with and without --no-keep-logo', async () => {
    const n = [3, 6, 9, 11, 1].find(hasDspLogo);
    const photo = write('start-photo.png', png(400, 300, (x, y) => [(x * 5) & 255, (y * 3) & 255, ((x + y) * 2) & 255]));
    const { context, page } = await openPage();
    for (const keep of [true, false]) {
      await open(page, sample(n));
      const box = page.getByLabel('DSP-Logo erhalten');
      assert.equal(await box.isVisible(), true);
      assert.equal(await box.isChecked(), true);
      if (!keep) await box.uncheck();
      assert.equal(await fitOnPage(page, photo), '');
      await answered(page, () => page.getByRole('button', { name: 'Übernehmen' }).click());
      const args = keep ? [] : ['--no-keep-logo'];
      const expected = cliFile(`keep-${keep}.DNL`, 'import-image', sample(n), '@OUT', '--image', photo, '--fit', ...args);
      assert.ok((await download(page)).equals(expected), keep ? 'kept' : 'given to the photo');
    }
    // Not offered for the logo itself, nor on a version without one.
    await page.getByLabel('Ziel').selectOption('1');
    assert.equal(await page.locator('#keep-logo-field').isHidden(), true);
    await page.getByLabel('Ziel').selectOption('0');
    await open(page, sample([6, 7, 8, 1].find((k) => !hasDspLogo(k))));
    assert.equal(await page.locator('#keep-logo-field').isHidden(), true);
    await context.close();
  });
});

describe('while a photo is fitted', () => {
  test('the page shows its progress and clears it with the result', async () => {
    const photo = write('big.png', png(1600, 1200, (x, y) => [(x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255]));
    const { context, page } = await openPage();
    await open(page, sample(3));
    await page.getByLabel('Foto wählen').setInputFiles(photo);
    const section = page.locator('section', { has: page.locator('#h-photo') });
    await page.getByRole('button', { name: 'Foto anpassen' }).click();
    await page.waitForSelector('#fit-busy:not([hidden])');
    assert.equal(await section.getAttribute('aria-busy'), 'true');
    const busy = page.getByRole('status').filter({ hasText: 'Foto wird angepasst' });
    assert.equal(await busy.isVisible(), true);
    assert.equal(await page.getByRole('progressbar', { name: 'Fortschritt der Anpassung' }).isVisible(), true);
    await page.waitForSelector('#fit-busy[hidden]', { state: 'attached', timeout: 60000 });
    assert.equal(await section.getAttribute('aria-busy'), null);
    assert.match(await page.locator('#quality').textContent(), /SSIM/);
    await context.close();
  });
});

describe('a picture the browser cannot read', () => {
  test('names its format or calls it unknown, lists what the page takes, changes nothing', async () => {
    const heic = write('phone.heic', Buffer.concat([Buffer.from('\0\0\0\x18ftypheic\0\0\0\0mif1heic', 'latin1'), Buffer.alloc(64)]));
    const unknown = write('photo.xyz', Buffer.from('kein Bild, nur Text'));
    const damaged = write('damaged.png', png(40, 30, () => [1, 2, 3]).subarray(0, 60));
    const { context, page } = await openPage();
    const input = sample(3);
    await open(page, input);
    // Chromium decodes AVIF, not HEIC; Debian's 156 decodes JPEG XL too, older ones do not.
    const takes = /^(.*) Die Browser-Ausgabe nimmt hier JPEG, PNG, GIF, WebP, BMP(?:, AVIF und JPEG XL| und AVIF)\.$/;
    const heicMessage = takes.exec(await fitOnPage(page, heic));
    assert.equal(heicMessage?.[1], 'HEIC-Bilder kann dieser Browser nicht lesen.');
    const unknownMessage = takes.exec(await fitOnPage(page, unknown));
    assert.equal(unknownMessage?.[1], 'Das Format dieser Datei ist unbekannt.');
    const damagedMessage = await fitOnPage(page, damaged);
    assert.ok(damagedMessage.length > 10 && !damagedMessage.includes('Browser-Ausgabe'), 'a damaged PNG is damaged, not unknown');
    assert.equal(await page.getByRole('button', { name: 'Übernehmen' }).isDisabled(), true);
    assert.ok((await download(page)).equals(cliFile('unknown.DNL', 'save', input, '@OUT')));
    await context.close();
  });
});
