// The page on a tablet, with the keyboard alone, and for a screen reader.
// Needs ZARVELO_CLI, ZARVELO_SAMPLES and a built page in web/dist (see harness.mjs).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { answered, cliFile, open, openPage, png, sample, start, stop, work } from './harness.mjs';

before(() => start(3));
after(stop);

// Presses Tab until `name` has the focus; fails after `limit` presses.
async function tabTo(page, matches, limit = 80) {
  for (let i = 0; i < limit; ++i) {
    await page.keyboard.press('Tab');
    if (await page.evaluate(matches)) return;
  }
  assert.fail(`no focus on ${matches} after ${limit} presses of Tab`);
}

describe('a tablet', () => {
  test('at 768 x 1024 with touch: nothing cut, the controls reachable and working by tapping', async () => {
    const { context, page } = await openPage('de-DE', { viewport: { width: 768, height: 1024 }, hasTouch: true, isMobile: true });
    const input = sample(3);
    await open(page, input);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), 'no sideways scrolling');
    const names = ['DNL-Datei speichern', 'Rückgängig', 'Wiederherstellen', 'Foto anpassen', 'Übernehmen', 'Farbe ändern', 'BIN-Datei exportieren'];
    const controls = [...names.map((name) => page.getByRole('button', { name, exact: true })),
      page.getByLabel('DNL-Datei öffnen', { exact: true }).locator('..'), page.getByLabel('Gitterlinien'), page.getByLabel('Sprache'),
      page.getByLabel('Foto wählen'), page.getByLabel('Zuschnitt'), page.getByLabel('Textliste')];
    for (const control of controls) {
      await control.scrollIntoViewIfNeeded();
      const box = await control.boundingBox();
      assert.ok(box && box.x >= 0 && box.x + box.width <= 768 && box.width > 0, `${control} lies inside the screen`);
    }
    for (const canvas of ['#start', '#fit-result', '#pal-day']) {
      const box = await page.locator(canvas).boundingBox();
      assert.ok(box.x >= 0 && box.x + box.width <= 768, `${canvas} lies inside the screen`);
    }
    await answered(page, () => page.getByLabel('Gitterlinien').tap());
    await answered(page, () => page.getByRole('button', { name: 'Rückgängig' }).tap());
    await answered(page, () => page.getByRole('button', { name: 'Wiederherstellen' }).tap());
    assert.equal(await page.getByLabel('Gitterlinien').isChecked(), false);
    const before = Number(await page.evaluate(() => document.body.dataset.calls));
    const [file] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'DNL-Datei speichern' }).tap()]);
    await page.waitForFunction((n) => Number(document.body.dataset.calls) >= n, before + 2);
    assert.ok(readFileSync(await file.path()).equals(cliFile('tablet.DNL', 'save', input, '@OUT', '--grid', 'off')));
    await context.close();
  });
});

// File dialogs caught from now on. Playwright turns the catching on with a message of its own;
// a round trip after it makes sure it is on before a key opens a dialog.
async function catchChoosers(page) {
  const waiting = [];
  page.on('filechooser', (chooser) => waiting.shift()?.(chooser));
  await page.evaluate(() => 0);
  return (press) => Promise.all([new Promise((resolve) => waiting.push(resolve)), press()]).then(([chooser]) => chooser);
}

describe('the keyboard alone', () => {
  test('opens with Tab and Enter, switches the grid lines off, undoes and redoes, saves with Tab and Enter', async () => {
    const { context, page } = await openPage();
    const input = sample(3);
    const chooserAfter = await catchChoosers(page);
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'open', 'the first stop opens a file');
    const chooser = await chooserAfter(() => page.keyboard.press('Enter'));
    await answered(page, () => chooser.setFiles(input));
    await tabTo(page, () => document.activeElement.id === 'grid');
    await answered(page, () => page.keyboard.press('Space'));
    await answered(page, () => page.keyboard.press('Control+z'));
    await answered(page, () => page.keyboard.press('Control+y'));
    assert.equal(await page.getByLabel('Gitterlinien').isChecked(), false);
    await tabTo(page, () => document.activeElement.id === 'save');
    const before = Number(await page.evaluate(() => document.body.dataset.calls));
    const [file] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    await page.waitForFunction((n) => Number(document.body.dataset.calls) >= n, before + 2);
    assert.ok(readFileSync(await file.path()).equals(cliFile('keyboard.DNL', 'save', input, '@OUT', '--grid', 'off')));
    // Ctrl+O opens the file dialog from anywhere.
    const again = await chooserAfter(() => page.keyboard.press('Control+o'));
    await answered(page, () => again.setFiles(sample(6)));
    assert.equal(await page.locator('#status').textContent(), sample(6).split('/').pop());
    await context.close();
  });

  test('every control the page shows has an accessible name, in both languages', async () => {
    const photo = join(work, 'access.png');
    writeFileSync(photo, png(120, 80, (x, y) => [x * 2, y * 3, 90]));
    for (const locale of ['de-DE', 'en-GB']) {
      const { context, page } = await openPage(locale);
      await open(page, sample(3), locale === 'de-DE' ? 'DNL-Datei öffnen' : 'Open DNL file');
      await page.locator('#photo').setInputFiles(photo);
      await answered(page, () => page.locator('#fit').click());
      const cdp = await context.newCDPSession(page);
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      const controls = ['button', 'checkbox', 'radio', 'combobox', 'spinbutton', 'textbox', 'searchbox', 'slider', 'listbox', 'image', 'progressbar'];
      const unnamed = nodes.filter((n) => !n.ignored && controls.includes(n.role?.value) && !n.name?.value?.trim())
        .map((n) => `${n.role.value} ${n.backendDOMNodeId}`);
      assert.deepEqual(unnamed, [], locale);
      const seen = new Set(nodes.filter((n) => !n.ignored).map((n) => n.role?.value));
      for (const role of ['button', 'checkbox', 'radio', 'combobox', 'spinbutton', 'slider', 'image']) assert.ok(seen.has(role), `${role} was looked at`);
      await context.close();
    }
  });
});
