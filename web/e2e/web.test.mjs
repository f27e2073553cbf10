// The page in Chromium against zarvelo-cli: every download must equal what the command line
// tool writes for the same input and settings.
// Needs ZARVELO_CLI (the native zarvelo-cli), ZARVELO_SAMPLES (a folder of sample DNL files)
// and a built page in web/dist.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { deflateSync, crc32 } from 'node:zlib';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const cli = process.env.ZARVELO_CLI;
const samplesDir = process.env.ZARVELO_SAMPLES;
assert.ok(cli && samplesDir, 'ZARVELO_CLI and ZARVELO_SAMPLES must be set');
const port = Number(process.env.ZARVELO_WEB_PORT || 4179);
const origin = `http://127.0.0.1:${port}`;
const work = mkdtempSync(join(tmpdir(), 'zarvelo-web-'));
const samples = readdirSync(samplesDir).filter((f) => f.endsWith('.DNL')).sort().map((f) => join(samplesDir, f));
const sample = (n) => samples.find((f) => f.includes(`Beispiel_${String(n).padStart(2, '0')}_`));

function runCli(...args) {
  return execFileSync(cli, args, { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: 'pipe' });
}
function cliFile(name, ...args) {
  const out = join(work, name);
  runCli(...args.map((a) => (a === '@OUT' ? out : a)));
  return readFileSync(out);
}

// An 8-bit RGB PNG without colour chunks, so every decoder gives the same pixels.
function png(width, height, pixel) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) raw.set(pixel(x, y), y * (width * 3 + 1) + 1 + x * 3);
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])));
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

let server, browser;
const foreign = [];

before(async () => {
  server = spawn(join(here, '..', 'node_modules', '.bin', 'vite'),
    ['preview', '--strictPort', '--port', String(port), '--host', '127.0.0.1'],
    { cwd: join(here, '..'), stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { if (String(d).includes(String(port))) resolve(); });
    server.on('exit', (code) => reject(new Error(`vite preview ended with ${code}`)));
  });
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
  assert.deepEqual(foreign, [], 'no request may leave the origin');
});

async function openPage(locale = 'de-DE') {
  const context = await browser.newContext({ acceptDownloads: true, locale });
  const page = await context.newPage();
  page.on('request', (r) => { if (!r.url().startsWith(origin) && !r.url().startsWith('blob:') && !r.url().startsWith('data:')) foreign.push(r.url()); });
  page.on('pageerror', (e) => { throw e; });
  await page.goto(`${origin}/`);
  await page.waitForSelector('body[data-ready="true"]');
  return { context, page };
}

// Runs `action` and waits until the page has had `count` more answers from the core.
async function answered(page, action, count = 1) {
  const before = Number(await page.evaluate(() => document.body.dataset.calls || 0));
  await action();
  await page.waitForFunction((n) => Number(document.body.dataset.calls || 0) >= n, before + count);
}

async function open(page, file, label = 'DNL-Datei öffnen') {
  await answered(page, () => page.getByLabel(label, { exact: true }).setInputFiles(file));
}

async function download(page, name = 'DNL-Datei speichern') {
  const before = Number(await page.evaluate(() => document.body.dataset.calls || 0));
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name }).click()]);
  await page.waitForFunction((n) => Number(document.body.dataset.calls || 0) >= n, before + 2);
  return readFileSync(await file.path());
}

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
