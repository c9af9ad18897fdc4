// Writes sumber.js, the part of the page that the build makes: the
// WebAssembly module, and the source file of the list that was compiled
// into it, with the table that ties the module's code to that file's lines.
//
//   node sumber.mjs <module.wasm> <module.debug.wasm> <list.cpp> <name shown>
//                   <sumber.js>
//
// The module's own debug sections are in module.debug.wasm (Emscripten's
// -gseparate-dwarf); the module itself carries none once the name section
// is left out here. That section comes after the code, so leaving it out
// moves no code: a byte offset in the module that a stack trace names stays
// an offset in the table. The module is stored gzip-compressed, as base64;
// antrianModul() unpacks it (DecompressionStream) and compiles it as it
// unpacks (WebAssembly.compileStreaming), into a promise of the compiled
// module, which the page's script instantiates once the page is on screen.
//
// The table of lines and the functions with their variables are read from
// the debug file's DWARF by dwarf.js, and the blocks of the list's code from
// the module by blok.js, both of which the workshop's worker uses too.
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

const [modulePath, debugPath, sourcePath, shownName, outputPath] = process.argv.slice(2);
if (!outputPath) {
    console.error('usage: node sumber.mjs <module.wasm> <module.debug.wasm> <list.cpp> <name shown> <sumber.js>');
    process.exit(2);
}
const Dwarf = createRequire(import.meta.url)('./dwarf.js');
const Blok = createRequire(import.meta.url)('./blok.js');

const bytes = readFileSync(modulePath);
const {codeStart, customAfterCode} = Dwarf.bagian(bytes);
const module = {bytes: bytes.subarray(0, customAfterCode)};  // without its names
const wanted = path.resolve(sourcePath);
const {tabel, fungsi} = Dwarf.baca(new Uint8Array(readFileSync(debugPath)),
                                   (file) => path.resolve(file) === wanted, codeStart);
if (tabel.length === 0) throw new Error(`${debugPath}: no line of ${sourcePath}`);
const baris = readFileSync(sourcePath, 'utf8').replace(/\n$/, '').split('\n');

// The blocks of the list's code and their calls, read while the module still
// has its names.
const blok = Blok.baca(new Uint8Array(bytes));
if (blok.length === 0) throw new Error(`${modulePath}: no block of the list's code`);
const sumber = {berkas: shownName, baris, tabel, blok, fungsi};
writeFileSync(outputPath,
              '// Made by web/sumber.mjs: the list\'s source and its line table, and the module.\n' +
              // "<" written as \u003c, so that nothing in the source can end the script.
              `var antrianSumber = ${JSON.stringify(sumber).replace(/</g, '\\u003c')};\n` +
              '// The module, and antrianModul(), which unpacks it and compiles it as it\n' +
              '// unpacks, into a promise of the compiled module, the same promise each\n' +
              '// time it is called. The text stands outside the function, which is then\n' +
              '// quick to compile when it is first called.\n' +
              `var antrianModulGzip = "${gzipSync(module.bytes, {level: 9}).toString('base64')}";
var antrianKompilasi = null;
function antrianModul() {
    antrianKompilasi ??= (async () => {
        let mampat;
        if (Uint8Array.fromBase64) {
            mampat = Uint8Array.fromBase64(antrianModulGzip);
        } else {
            const biner = atob(antrianModulGzip);
            mampat = new Uint8Array(biner.length);
            for (let i = 0; i < biner.length; ++i) mampat[i] = biner.charCodeAt(i);
        }
        const aliran = new Response(mampat).body.pipeThrough(new DecompressionStream('gzip'));
        return WebAssembly.compileStreaming(
            new Response(aliran, {headers: {'Content-Type': 'application/wasm'}}));
    })();
    return antrianKompilasi;
}
`);
