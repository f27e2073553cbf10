// Fit time in the page against zarvelo-cli, and the longest main-thread task while fitting:
//   node e2e/measure.mjs ZARVELO_CLI SAMPLE.DNL PHOTO.png   (web/dist built)
import { chromium } from 'playwright-core';
import { spawn, execFileSync } from 'node:child_process';
import { join, dirname } from 'node:path';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';

const [cli, sample, photo] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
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
  const page = await (await browser.newContext()).newPage();
  const t0 = Date.now();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForSelector('body[data-ready="true"]');
  console.log(`page ready after ${Date.now() - t0} ms`);
  const calls = () => page.evaluate(() => Number(document.body.dataset.calls));
  const wait = (n) => page.waitForFunction((k) => Number(document.body.dataset.calls) >= k, n, { timeout: 120000 });
  await page.locator('#open').setInputFiles(sample);
  await wait(2);
  await page.locator('#photo').setInputFiles(photo);
  await page.evaluate(() => {
    window.longest = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longest = Math.max(window.longest, e.duration);
    }).observe({ type: 'longtask' });
  });
  const times = [];
  for (let i = 0; i < 3; ++i) {
    const n = await calls();
    const start = Date.now();
    await page.locator('#fit').click();
    await wait(n + 1);
    times.push(Date.now() - start);
  }
  console.log(`page fit (decode + fit), ms: ${times.join(', ')}`);
  console.log(`longest main-thread task while fitting: ${await page.evaluate(() => window.longest)} ms`);
  const native = [];
  for (let i = 0; i < 3; ++i) {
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
