// Puts the workshop's folder together: the page, its script and style, the
// list's files it starts from, the compiler (npm's @yowasp/clang, installed
// here by `npm ci`) and the recorder's archive (perekam.mjs), each in a
// classic script, since a page opened from disk may load scripts beside it
// but fetch nothing; and the explorer's page, antrian.html's, for the
// learner's module.
//
//   node susun.mjs <project folder> <jelajah.a> <folder>
//
// <folder>/bengkel.html       the page; it loads the rest
// <folder>/bengkel.js, .css   its script and style
// <folder>/sumber.js          list.cpp and list.h, as the page starts with,
//                             the files the traced build reads beside them,
//                             and the list of the compiler's files
// <folder>/kompilator/*.js    the compiler's files, jelajah.a and the
//                             precompiled headers beside it (perekam.mjs),
//                             gzip-compressed, as base64, one script each;
//                             and pekerja.js, the Web Worker's code as a
//                             string: pekerja.js of this folder with
//                             web/dwarf.js, web/blok.js, rakit.js and the compiler's own
//                             module (gen/bundle.js) in it
// <folder>/jelajah.html       web/antrian.html's page, with its style and
//                             scripts beside it, and jelajah.js, which
//                             gives them the learner's module, run in the
//                             worker of penjalan.js: the worker's code as a
//                             string, penjalan.js of this folder with
//                             web/code.js in it
import {copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

const [project, archive, folder] = process.argv.slice(2);
if (!folder) {
    console.error('usage: node susun.mjs <project folder> <jelajah.a> <folder>');
    process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const gen = path.join(here, 'node_modules/@yowasp/clang/gen');
let bundle;
try {
    bundle = readFileSync(path.join(gen, 'bundle.js'), 'utf8');
} catch {
    console.error(`${gen}: no compiler; run \`npm ci\` in ${here} first`);
    process.exit(1);
}

// The files the compiler's module asks for, by name (its fetch is the
// worker's, which hands them out).
const compilerFiles = readdirSync(gen).filter((name) => /\.(wasm|tar)$/.test(name)).sort();

// The module is an ES module, which a worker made from a string cannot
// import from disk: its export list goes, and the base of the addresses of
// its files, import.meta.url, becomes a fixed one, which the worker's fetch
// reads the file's name from.
const exportAt = bundle.lastIndexOf('\nexport {');
if (exportAt < 0 || !bundle.includes('import.meta.url')) {
    console.error(`${gen}/bundle.js: not the module this was written for (no export list, or no import.meta.url)`);
    process.exit(1);
}
const compiler = bundle.slice(0, exportAt).replaceAll('import.meta.url', '"file:///kompilator/"');
// The worker, with the scripts it shares with the tests in their places.
let worker = readFileSync(path.join(here, 'pekerja.js'), 'utf8');
for (const [marker, text] of [
    ['/* web/dwarf.js, web/blok.js and rakit.js go here */',
     [path.join(project, 'web/dwarf.js'), path.join(project, 'web/blok.js'), path.join(here, 'rakit.js')]
         .map((file) => readFileSync(file, 'utf8')).join('\n')],
    ['/* the compiler\'s module goes here */', compiler],
]) {
    if (!worker.includes(marker)) throw new Error(`pekerja.js: no ${marker}`);
    worker = worker.replace(marker, () => text);
}

rmSync(folder, {recursive: true, force: true});
mkdirSync(path.join(folder, 'kompilator'), {recursive: true});
// "<" written as \u003c, so that nothing in a string can end a script.
const literal = (value) => JSON.stringify(value).replace(/</g, '\\u003c');
const made = '// Made by web/bengkel/susun.mjs.\n';

writeFileSync(path.join(folder, 'kompilator/pekerja.js'),
              `${made}var antrianPekerja = ${literal(worker)};\n`);
const manifest = [];
const Rakit = createRequire(import.meta.url)('./rakit.js');
const files = compilerFiles.map((name) => [name, path.join(gen, name)]).concat(
    [['jelajah.a', archive]],
    Object.keys(Rakit.PRAKOMPILASI).map((name) => [name, path.join(path.dirname(archive), name)]));
for (const [name, file] of files) {
    const bytes = readFileSync(file);
    const packed = gzipSync(bytes, {level: 9});
    writeFileSync(path.join(folder, `kompilator/${name}.js`),
                  `${made}antrianKompilator[${literal(name)}] = "${packed.toString('base64')}";\n`);
    // The size unpacked, for the progress shown; gzip's own check finds a
    // file damaged on the way.
    manifest.push({nama: name, ukuran: bytes.length});
}
// The page loads them smallest first.
manifest.sort((a, b) => a.ukuran - b.ukuran);
const fromProject = (file) => readFileSync(path.join(project, file), 'utf8');
writeFileSync(path.join(folder, 'sumber.js'),
              `${made}var antrianSumber = ${literal({
                  listCpp: fromProject('src/list.cpp'),
                  listH: fromProject('src/list.h'),
                  kepala: Object.fromEntries(Rakit.KEPALA.map((file) => [file, fromProject(file)])),
                  kompilator: manifest,
              })};\n`);
for (const name of ['bengkel.html', 'bengkel.js', 'bengkel.css', 'jelajah.js']) {
    copyFileSync(path.join(here, name), path.join(folder, name));
}

// The explorer's page: antrian.html, whose scripts and style stand beside
// it instead of in it, and whose module comes from jelajah.js.
const web = path.join(project, 'web');
let explorer = readFileSync(path.join(web, 'antrian.html'), 'utf8');
for (const [from, to] of [
    ['<!-- Everything is in this file: the page may fetch nothing, from anywhere. -->',
     '<!-- The workshop\'s explorer (susun.mjs): it loads the scripts beside it, and fetches nothing. -->'],
    ['script-src \'unsafe-inline\' \'wasm-unsafe-eval\'; style-src \'unsafe-inline\'',
     'script-src \'self\' file: \'wasm-unsafe-eval\'; worker-src blob:; style-src \'self\' file:'],
]) {
    if (!explorer.includes(from)) throw new Error(`web/antrian.html: no ${from}`);
    explorer = explorer.replace(from, () => to);
}
// Its scripts: in place of the module and its source, the worker's code
// and jelajah.js, which gives them the learner's; the page's own, beside
// it, loaded by jelajah.js once the module is there, in their order.
const pageScripts = [...explorer.matchAll(/<script src="([^"]+)"><\/script>\n/g)].map((m) => m[1])
    .filter((name) => !['mulai.js', 'sumber.js', 'antrian_web.js'].includes(name));
explorer = explorer.replace(/(<script src="[^"]+"><\/script>\n)+/, () =>
    '<script src="penjalan.js"></script>\n' +
    `<script src="jelajah.js" data-skrip="${pageScripts.join(' ')}"></script>\n`);
writeFileSync(path.join(folder, 'jelajah.html'), explorer);
let runner = readFileSync(path.join(here, 'penjalan.js'), 'utf8');
if (!runner.includes('/* web/code.js goes here */')) throw new Error('penjalan.js: no /* web/code.js goes here */');
runner = runner.replace('/* web/code.js goes here */', () => readFileSync(path.join(web, 'code.js'), 'utf8'));
writeFileSync(path.join(folder, 'penjalan.js'), `${made}var antrianPenjalan = ${literal(runner)};\n`);
for (const name of ['page.css', ...pageScripts]) {
    copyFileSync(path.join(web, name), path.join(folder, name));
}
