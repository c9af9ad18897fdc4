// Writes sumber.js, the part of the page that the build makes: the
// WebAssembly module, and the source file of the list that was compiled
// into it, with the table that ties the module's code to that file's lines.
//
//   node sumber.mjs <module.wasm> <module.debug.wasm> <llvm-dwarfdump>
//                   <list.cpp> <name shown> <sumber.js>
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
// The table: for each function of the list's file (a sequence of DWARF's
// line table), [start, end, offset, line, offset, line, ...], offsets in
// the module, in order. The line of an offset is that of the last row at
// or before it; a row of another file, or of line 0, has the line of the
// row before it. Beside it, the functions of the list's file with their
// variables (fungsiDari), which the page hands to the module, for the
// steps of the list's own pointers.
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

const [modulePath, debugPath, dwarfdump, sourcePath, shownName, outputPath] = process.argv.slice(2);
if (!outputPath) {
    console.error('usage: node sumber.mjs <module.wasm> <module.debug.wasm> <llvm-dwarfdump> ' +
                  '<list.cpp> <name shown> <sumber.js>');
    process.exit(2);
}

function leb(bytes, at) {
    let value = 0;
    let shift = 0;
    for (;;) {
        const byte = bytes[at++];
        value += (byte & 0x7f) * 2 ** shift;
        shift += 7;
        if (byte < 0x80) return [value, at];
    }
}

// The module without its custom sections that follow the code (names, the
// debug file's address), and where the code section's contents start.
function moduleWithoutNames(bytes) {
    let at = 8;
    let codeStart = -1;
    let keepUpTo = bytes.length;
    while (at < bytes.length) {
        const id = bytes[at];
        const [size, contents] = leb(bytes, at + 1);
        if (id === 10) codeStart = contents;
        if (id === 0 && codeStart >= 0) {
            keepUpTo = at;
            break;
        }
        at = contents + size;
    }
    if (codeStart < 0) throw new Error(`${modulePath}: no code section`);
    for (at = keepUpTo; at < bytes.length;) {
        const [size, contents] = leb(bytes, at + 1);
        if (bytes[at] !== 0) throw new Error(`${modulePath}: a section other than custom after them`);
        at = contents + size;
    }
    return {bytes: bytes.subarray(0, keepUpTo), codeStart};
}

// The rows of the line tables that belong to `source`, by function.
function sequencesOf(dump, source, codeStart) {
    const wanted = path.resolve(source);
    const sequences = [];
    let directories = [];
    let files = [];
    let file = null;
    let rows = [];
    for (const line of dump.split('\n')) {
        let match;
        if (line.startsWith('debug_line[')) {
            directories = [];
            files = [];
            file = null;
        } else if ((match = /^include_directories\[\s*(\d+)\] = "(.*)"$/.exec(line))) {
            directories[Number(match[1])] = match[2];
        } else if ((match = /^file_names\[\s*(\d+)\]:$/.exec(line))) {
            file = {index: Number(match[1])};
            files.push(file);
        } else if (file && (match = /^\s+name: "(.*)"$/.exec(line))) {
            file.name = match[1];
        } else if (file && (match = /^\s+dir_index: (\d+)$/.exec(line))) {
            file.directory = Number(match[1]);
        } else if ((match = /^0x([0-9a-f]+)\s+(\d+)\s+\d+\s+(\d+)\s.*?(end_sequence)?\s*$/.exec(line))) {
            const listFile = files.find((f) => f.index === Number(match[3]));
            const isList = Boolean(listFile) &&
                path.resolve(directories[listFile.directory] ?? '', listFile.name) === wanted;
            // A row with no line of the list's file, inside the code of
            // one of its functions, belongs to the statement before it: a
            // row of line 0 (code the compiler made, such as its
            // instrumentation's calls), or of a header (a default member
            // initializer of the traced Node, run by a `new` of the list's).
            let line = isList ? Number(match[2]) : 0;
            if (line === 0 && rows.length > 0) line = rows[rows.length - 1][1];
            rows.push([parseInt(match[1], 16) + codeStart, line]);
            if (match[4]) {
                if (rows.some(([, n]) => n > 0)) {
                    const end = rows[rows.length - 1][0];
                    const pairs = rows.slice(0, -1).flat();
                    sequences.push([rows[0][0], end, ...pairs]);
                }
                rows = [];
            }
        }
    }
    return sequences;
}

// What the page needs to know of a variable's type, from the name that
// llvm-dwarfdump gives it: [kind, size], kind as bind.cpp's kenalVariabel
// takes it (0 a Node*, 1 a signed and 2 an unsigned integer, 3 a bool, 4
// another).
function jenisDari(tipe) {
    if (/^(const )?Node \*( ?const)?$/.test(tipe)) return [0, 4];
    if (/^(const )?bool$/.test(tipe)) return [3, 1];
    const lebar = /long long|int64|char|short|int16|int8/.exec(tipe);
    const ukuran = !lebar ? 4 : /long long|int64/.test(lebar[0]) ? 8 : /short|int16/.test(lebar[0]) ? 2 : 1;
    if (/unsigned|uint|size_t/.test(tipe)) return [2, ukuran];
    if (/int|long|short|char/.test(tipe)) return [1, ukuran];
    return [4, 0];
}

// The functions of `source` that have code, from the module's debugging
// information (llvm-dwarfdump --debug-info), each as [start, end,
// variables]: offsets in the module, and for each local variable and
// parameter at a fixed offset from the frame base, [name, offset, kind,
// size], in the order declared.
function fungsiDari(dump, source, codeStart) {
    const wanted = path.resolve(source);
    const entri = [];
    for (const line of dump.split('\n')) {
        let match;
        if ((match = /^0x[0-9a-f]+:(\s+)(DW_TAG_\w+|NULL)/.exec(line))) {
            entri.push({kedalaman: match[1].length, tag: match[2], atribut: {}});
        } else if (entri.length && (match = /^\s+DW_AT_(\w+)\s+\((.*)\)$/.exec(line))) {
            entri[entri.length - 1].atribut[match[1]] = match[2];
        }
    }
    const fungsi = [];
    entri.forEach((e, i) => {
        const a = e.atribut;
        if (e.tag !== 'DW_TAG_subprogram' || !a.low_pc || !a.high_pc || !a.decl_file) return;
        if (path.resolve(JSON.parse(a.decl_file)) !== wanted) return;
        const variabel = [];
        for (let j = i + 1; j < entri.length && entri[j].kedalaman > e.kedalaman; ++j) {
            const v = entri[j];
            if (v.tag !== 'DW_TAG_variable' && v.tag !== 'DW_TAG_formal_parameter') continue;
            const letak = /^DW_OP_fbreg ([+-]?\d+)$/.exec(v.atribut.location ?? '');
            const tipe = /"(.*)"$/.exec(v.atribut.type ?? '');
            if (!letak || !v.atribut.name || !tipe) continue;
            variabel.push([JSON.parse(v.atribut.name), Number(letak[1]), ...jenisDari(tipe[1])]);
        }
        fungsi.push([parseInt(a.low_pc, 16) + codeStart, parseInt(a.high_pc, 16) + codeStart, variabel]);
    });
    return fungsi;
}

const module = moduleWithoutNames(readFileSync(modulePath));
const dump = execFileSync(dwarfdump, ['--debug-line', debugPath],
                          {encoding: 'utf8', maxBuffer: 256 * 1024 * 1024});
const tabel = sequencesOf(dump, sourcePath, module.codeStart);
if (tabel.length === 0) throw new Error(`${debugPath}: no line of ${sourcePath}`);
const baris = readFileSync(sourcePath, 'utf8').replace(/\n$/, '').split('\n');

const info = execFileSync(dwarfdump, ['--debug-info', debugPath],
                          {encoding: 'utf8', maxBuffer: 256 * 1024 * 1024});
const fungsi = fungsiDari(info, sourcePath, module.codeStart);

const sumber = {berkas: shownName, baris, tabel, fungsi};
writeFileSync(outputPath,
              '// Made by web/sumber.mjs: the list\'s source and its line table, and the module.\n' +
              // "<" written as \u003c, so that nothing in the source can end the script.
              `var antrianSumber = ${JSON.stringify(sumber).replace(/</g, '\\u003c')};\n` +
              '// The module, and antrianModul(), which unpacks it and compiles it as it\n' +
              '// unpacks, into a promise of the compiled module. The text stands outside\n' +
              '// the function, which is then quick to compile when it is first called.\n' +
              `var antrianModulGzip = "${gzipSync(module.bytes, {level: 9}).toString('base64')}";
async function antrianModul() {
    let mampat;
    if (Uint8Array.fromBase64) {
        mampat = Uint8Array.fromBase64(antrianModulGzip);
    } else {
        const biner = atob(antrianModulGzip);
        mampat = new Uint8Array(biner.length);
        for (let i = 0; i < biner.length; ++i) mampat[i] = biner.charCodeAt(i);
    }
    const aliran = new Blob([mampat]).stream().pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compileStreaming(
        new Response(aliran, {headers: {'Content-Type': 'application/wasm'}}));
}
`);
