// Puts the workshop's folder together: the page, its script and style, the
// list's files it starts from, and the compiler (npm's @yowasp/clang,
// installed here by `npm ci`), each in a classic script, since a page
// opened from disk may load scripts beside it but fetch nothing.
//
//   node susun.mjs <list.cpp> <list.h> <folder>
//
// <folder>/bengkel.html       the page; it loads the rest
// <folder>/bengkel.js, .css   its script and style
// <folder>/sumber.js          list.cpp and list.h, as the page starts with
// <folder>/kompilator/*.js    the compiler's files, gzip-compressed, as
//                             base64, one script each; and pekerja.js, the
//                             Web Worker's code as a string: pekerja.js of
//                             this folder with the compiler's own module
//                             (gen/bundle.js) in it
import {mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

const [listCpp, listH, folder] = process.argv.slice(2);
if (!folder) {
    console.error('usage: node susun.mjs <list.cpp> <list.h> <folder>');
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
const worker = readFileSync(path.join(here, 'pekerja.js'), 'utf8');
const marker = '/* the compiler\'s module goes here */';
if (!worker.includes(marker)) throw new Error('pekerja.js: no place for the compiler\'s module');

rmSync(folder, {recursive: true, force: true});
mkdirSync(path.join(folder, 'kompilator'), {recursive: true});
// "<" written as \u003c, so that nothing in a string can end a script.
const literal = (value) => JSON.stringify(value).replace(/</g, '\\u003c');
const made = '// Made by web/bengkel/susun.mjs.\n';

writeFileSync(path.join(folder, 'kompilator/pekerja.js'),
              `${made}var antrianPekerja = ${literal(worker.replace(marker, () => compiler))};\n`);
const manifest = [];
for (const name of compilerFiles) {
    const bytes = readFileSync(path.join(gen, name));
    const packed = gzipSync(bytes, {level: 9});
    writeFileSync(path.join(folder, `kompilator/${name}.js`),
                  `${made}antrianKompilator[${literal(name)}] = "${packed.toString('base64')}";\n`);
    // The size unpacked, for the progress shown; gzip's own check finds a
    // file damaged on the way.
    manifest.push({nama: name, ukuran: bytes.length});
}
// The page loads them smallest first.
manifest.sort((a, b) => a.ukuran - b.ukuran);
writeFileSync(path.join(folder, 'sumber.js'),
              `${made}var antrianSumber = ${literal({
                  listCpp: readFileSync(listCpp, 'utf8'),
                  listH: readFileSync(listH, 'utf8'),
                  kompilator: manifest,
              })};\n`);
for (const name of ['bengkel.html', 'bengkel.js', 'bengkel.css']) {
    writeFileSync(path.join(folder, name), readFileSync(path.join(here, name)));
}
