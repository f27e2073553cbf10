// The browser edition's figures: sizes of what a visit loads (raw and gzip), time until the
// page is usable, fit time in the page against zarvelo-cli, the longest main-thread task
// while fitting (long-task observer):
//   node e2e/measure.mjs ZARVELO_CLI SAMPLE.DNL PHOTO.png   (web/dist built)
import { chromium } from 'playwright-core';
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { spawn, execFileSync } from 'node:child_process';
import { join, dirname } from 'node:path';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';

const [cli, sample, photo] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));

// Sizes by kind, every file of the static folder counted once.
const dist = join(here, '..', 'dist');
const files = readdirSync(dist, { recursive: true }).map(String);
for (const [kind, pattern] of [['wasm', /\.wasm$/], ['JS', /\.(m?js)$/], ['CSS', /\.css$/]]) {
  let raw = 0, gzip = 0;
  for (const f of files.filter((f) => pattern.test(f))) {
    const bytes = readFileSync(join(dist, f));
    raw += bytes.length;
    gzip += gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`${kind}: ${(raw / 1024).toFixed(1)} KiB, gzip ${(gzip / 1024).toFixed(1)} KiB`);
}
const port = 4182;
const server = spawn(join(here, '..', 'node_modules', '.bin', 'vite'),
  ['preview', '--strictPort', '--port', String(port), '--host', '127.0.0.1'],
  { cwd: join(here, '..'), stdio: ['ignore', 'pipe', 'inherit'] });
await new Promise((resolve) => server.stdout.on('data', (d) => String(d).includes(String(port)) && resolve()));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
  // Usable: the core answered its first request and the buttons work; first visit and again.
  const ready = [];
  for (let i = 0; i < 3; ++i) {
    const context = await browser.newContext();
    const fresh = await context.newPage();
    const t0 = Date.now();
    await fresh.goto(`http://127.0.0.1:${port}/`);
    await fresh.waitForSelector('body[data-ready="true"]');
    ready.push(Date.now() - t0);
    await context.close();
  }
  console.log(`page usable after loading, ms (fresh browser context each): ${ready.join(', ')}`);
  const page = await (await browser.newContext()).newPage();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForSelector('body[data-ready="true"]');
  const calls = () => page.evaluate(() => Number(document.body.dataset.calls));
  const wait = (n) => page.waitForFunction((k) => Number(document.body.dataset.calls) >= k, n, { timeout: 120000 });
  await page.locator('#open').setInputFiles(sample);
  await wait(2);
  await page.locator('#photo').setInputFiles(photo);
  await page.evaluate(() => {
    window.longest = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) { window.longest = Math.max(window.longest, e.duration); (window.tasks ??= []).push([Math.round(e.startTime), Math.round(e.duration)]); }
    }).observe({ type: 'longtask' });
  });
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const n = await calls();
    const start = Date.now();
    await page.locator('#fit').click();
    await wait(n + 1);
    times.push(Date.now() - start);
  }
  console.log(`page fit (decode + fit), ms: ${times.join(', ')}`);
  console.log(`longest main-thread task while fitting: ${await page.evaluate(() => window.longest)} ms`);
  if (process.env.MEASURE_TASKS) console.log(JSON.stringify(await page.evaluate(() => [window.tasks, performance.now()])));
  const native = [];
  for (let i = 0; i < 5; ++i) {
    const start = Date.now();
    execFileSync(cli, ['import-image', sample, join(tmpdir(), 'measure.DNL'), '--image', photo, '--fit'],
      { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    native.push(Date.now() - start);
  }
  console.log(`zarvelo-cli import-image --fit (load, decode, fit, save), ms: ${native.join(', ')}`);
} finally {
  await browser.close();
  server.kill();
}
