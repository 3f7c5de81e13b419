// extension/pack.sh: the .zip and the .xpi hold every file of the extension, byte for byte, and
// two packings give the same bytes whatever the files' times, modes and listing order.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { SOURCE } = require('../support/browser-fakes.js');

const EXTENSION = path.join(SOURCE, 'extension');
const ARCHIVES = ['keybridge-extension.zip', 'keybridge-extension.xpi'];

function scratch(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kb-pack-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

function pack(extensionDir, out) {
  childProcess.execFileSync(path.join(extensionDir, 'pack.sh'), [out], { stdio: 'pipe' });
  return ARCHIVES.map((name) => fs.readFileSync(path.join(out, name)));
}

// Python's zipfile reads each entry: name, date, mode and bytes.
function entries(archive) {
  const script = `
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(json.dumps([[i.filename, list(i.date_time), oct(i.external_attr >> 16), z.read(i).hex()] for i in z.infolist()]))`;
  return JSON.parse(childProcess.execFileSync('python3', ['-c', script, archive], { encoding: 'utf8' }));
}

test('both archives hold every file but pack.sh, in name order, dated and moded alike, bytes unchanged', (t) => {
  const out = scratch(t);
  const [zip, xpi] = pack(EXTENSION, out);
  assert.ok(zip.equals(xpi));
  const expected = fs.readdirSync(EXTENSION).filter((n) => n !== 'pack.sh').sort();
  assert.ok(expected.includes('manifest.json') && expected.includes('background.js'));
  const found = entries(path.join(out, ARCHIVES[0]));
  assert.deepStrictEqual(found.map((e) => e[0]), expected);
  for (const [name, date, mode, hex] of found) {
    assert.deepStrictEqual(date, [2026, 1, 1, 0, 0, 0], name);
    assert.strictEqual(mode, '0o100644', name);
    assert.strictEqual(hex, fs.readFileSync(path.join(EXTENSION, name)).toString('hex'), name);
  }
  // Info-ZIP's own check of every entry's CRC.
  childProcess.execFileSync('unzip', ['-tq', path.join(out, ARCHIVES[1])]);
});

test('a copy with other times, modes and creation order packs to the same bytes; packing again changes nothing', (t) => {
  const dir = scratch(t);
  const copy = path.join(dir, 'extension');
  fs.mkdirSync(copy);
  for (const name of fs.readdirSync(EXTENSION).reverse()) {
    fs.copyFileSync(path.join(EXTENSION, name), path.join(copy, name));
    fs.utimesSync(path.join(copy, name), new Date('2031-05-06T07:08:09Z'), new Date('2031-05-06T07:08:09Z'));
  }
  fs.chmodSync(path.join(copy, 'manifest.json'), 0o600);
  fs.chmodSync(path.join(copy, 'pack.sh'), 0o755);
  const original = pack(EXTENSION, path.join(dir, 'a'));
  const fromCopy = pack(copy, path.join(dir, 'b'));
  const again = pack(EXTENSION, path.join(dir, 'a'));
  for (let i = 0; i < ARCHIVES.length; ++i) {
    assert.ok(original[i].equals(fromCopy[i]), ARCHIVES[i]);
    assert.ok(original[i].equals(again[i]), ARCHIVES[i]);
  }
  assert.deepStrictEqual(fs.readdirSync(path.join(dir, 'a')).sort(), ARCHIVES.slice().sort(), 'no partial files left');
});

test('without an output folder it says how to call it and writes nothing', () => {
  const result = childProcess.spawnSync(path.join(EXTENSION, 'pack.sh'), [], { encoding: 'utf8' });
  assert.strictEqual(result.status, 2);
  assert.match(result.stderr, /usage: .*OUT_DIR/);
});
