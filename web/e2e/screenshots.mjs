// Pictures of the page in German and English for the documentation:
//   node e2e/screenshots.mjs SAMPLE.DNL PHOTO OUTPUT_DIR   (web/dist built)
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const [sample, photo, out] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const port = 4181;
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
  for (const [locale, lang] of [['de-DE', 'de'], ['en-GB', 'en']]) {
    const context = await browser.newContext({ locale, viewport: { width: 1280, height: 900 } });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForSelector('body[data-ready="true"]');
    const calls = async (n) => page.waitForFunction((k) => Number(document.body.dataset.calls || 0) >= k, n);
    await page.locator('#open').setInputFiles(sample);
    await calls(1);
    await page.locator('#dsp-overlay').check();
    await page.locator('#photo').setInputFiles(photo);
    await page.locator('#fit').click();
    await calls(2);
    await page.screenshot({ path: join(out, `web-${lang}.png`), fullPage: true });
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
