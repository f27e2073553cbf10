// What the end-to-end tests share: the built page served by vite preview, Debian's Chromium,
// zarvelo-cli for the expected files, the sample DNL files and a PNG writer.
// Needs ZARVELO_CLI (the native zarvelo-cli), ZARVELO_SAMPLES (a folder of sample DNL files)
// and a built page in web/dist.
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
let port = 0;
let origin = '';
export const work = mkdtempSync(join(tmpdir(), 'zarvelo-web-'));
const samples = readdirSync(samplesDir).filter((f) => f.endsWith('.DNL')).sort().map((f) => join(samplesDir, f));
export const sample = (n) => samples.find((f) => f.includes(`Beispiel_${String(n).padStart(2, '0')}_`));

export function runCli(...args) {
  return execFileSync(cli, args, { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: 'pipe' });
}
export function cliFile(name, ...args) {
  const out = join(work, name);
  runCli(...args.map((a) => (a === '@OUT' ? out : a)));
  return readFileSync(out);
}

// An 8-bit RGB PNG without colour chunks, so every decoder gives the same pixels.
export function png(width, height, pixel) {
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

// A 24-bit bottom-up BMP, as a prepared picture is usually saved.
export function bmp(width, height, pixel) {
  const stride = (width * 3 + 3) & ~3;
  const file = Buffer.alloc(54 + stride * height);
  file.write('BM', 0, 'latin1');
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(54, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(width, 18);
  file.writeInt32LE(height, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(24, 28);
  file.writeUInt32LE(stride * height, 34);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const [r, g, b] = pixel(x, y);
      file.set([b, g, r], 54 + (height - 1 - y) * stride + x * 3);
    }
  return file;
}

let server, browser;
const foreign = [];

// Serves the page on `offset` past ZARVELO_WEB_PORT (each test file its own port) and starts Chromium.
export async function start(offset = 0) {
  port = Number(process.env.ZARVELO_WEB_PORT || 4179) + offset;
  origin = `http://127.0.0.1:${port}`;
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
}

export async function stop() {
  await browser?.close();
  server?.kill();
  assert.deepEqual(foreign, [], 'no request may leave the origin');
}

export async function openPage(locale = 'de-DE', options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, locale, ...options });
  const page = await context.newPage();
  page.on('request', (r) => { if (!r.url().startsWith(origin) && !r.url().startsWith('blob:') && !r.url().startsWith('data:')) foreign.push(r.url()); });
  page.on('pageerror', (e) => { throw e; });
  await page.goto(`${origin}/`);
  await page.waitForSelector('body[data-ready="true"]');
  return { context, page };
}

// Runs `action` and waits until the page has had `count` more answers from the core.
export async function answered(page, action, count = 1) {
  const before = Number(await page.evaluate(() => document.body.dataset.calls || 0));
  await action();
  await page.waitForFunction((n) => Number(document.body.dataset.calls || 0) >= n, before + count);
}

export async function open(page, file, label = 'DNL-Datei öffnen') {
  await answered(page, () => page.getByLabel(label, { exact: true }).setInputFiles(file));
}

export async function download(page, name = 'DNL-Datei speichern') {
  const before = Number(await page.evaluate(() => document.body.dataset.calls || 0));
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name }).click()]);
  await page.waitForFunction((n) => Number(document.body.dataset.calls || 0) >= n, before + 2);
  return readFileSync(await file.path());
}

// Clicks the export button `name` and gives the downloaded bytes.
export async function exported(page, name) {
  const before = Number(await page.evaluate(() => document.body.dataset.calls || 0));
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name }).click()]);
  await page.waitForFunction((n) => Number(document.body.dataset.calls || 0) >= n, before + 1);
  return readFileSync(await file.path());
}
