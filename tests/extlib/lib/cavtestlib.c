#define _GNU_SOURCE
/* A library for the external library tests: exports of every kind the loader binds. */
#include <stdint.h>

typedef void (*error_routine)(int32_t code, const char* message);

error_routine CavorinError = 0;

double dvDouble = 2.5;
int8_t dvByte = 7;

int32_t addInts(int32_t a, int32_t b) { return a + b; }

/* Reports `code` through the error routine, when the loader has handed it over. */
int32_t reportError(int32_t code) {
    if (!CavorinError) return 0;
    CavorinError(code, "library failure");
    return 1;
}

/* ---- calls: every argument and result type ---- */
#include <fenv.h>
#include <string.h>

typedef struct { double re, im; } cplx;

int8_t passChar(int8_t a) { return a; }
uint8_t passUChar(uint8_t a) { return a; }
int16_t passShort(int16_t a) { return a; }
uint16_t passUShort(uint16_t a) { return a; }
int32_t passLong(int32_t a) { return a; }
uint32_t passULong(uint32_t a) { return a; }
float passFloat(float a) { return a; }
double passDouble(double a) { return a; }
cplx passComplex(cplx z) { cplx r = {z.re * 2, z.im * 3}; return r; }
int32_t noArguments(void) { return 42; }
static int32_t touched = 0;
void touch(void) { touched = 1; }
int32_t wasTouched(void) { return touched; }

/* Arguments of mixed widths in one call: their order and values. */
double mixed(int8_t c, double d, int32_t l, float f, uint16_t us, cplx z) {
    return c * 1e6 + d * 1e3 + l + f / 10.0 + us / 1e5 + z.re / 1e7 + z.im / 1e8;
}

/* By reference. */
void addToLong(int32_t* p, int32_t k) { *p += k; }
void setShort(int16_t* p) { *p = -1; }
void setUShort(uint16_t* p) { *p = 0xFFFF; }
void setChar(int8_t* p) { *p = -128; }
void setUChar(uint8_t* p) { *p = 0x80; }
void setDoubleRef(double* p) { *p = *p * 2; }
void setComplexRef(cplx* z) { z->re = -z->re; z->im = 10; }
void setBoolRef(uint8_t* b) { *b = !*b; }

/* Arrays. */
void writeLongs(int32_t* a, int32_t n) { for (int32_t i = 0; i < n; ++i) a[i] = a[i] * 10 + 1; }
void writeULongMax(uint32_t* a) { a[0] = 0xFFFFFFFFu; }
void writeFloats(float* a, int32_t n) { for (int32_t i = 0; i < n; ++i) a[i] = 0.1f * (float)(i + 1); }
double sumDoubles(const double* a, int32_t n) { double s = 0; for (int32_t i = 0; i < n; ++i) s += a[i]; return s; }
double sumRows(double** rows, int32_t r, int32_t c) {
    double s = 0;
    for (int32_t i = 0; i < r; ++i) for (int32_t j = 0; j < c; ++j) s += rows[i][j] * (i + 1);
    return s;
}
void bumpShortRows(int16_t** rows, int32_t r, int32_t c) {
    for (int32_t i = 0; i < r; ++i) for (int32_t j = 0; j < c; ++j) rows[i][j] = (int16_t)(rows[i][j] + 100 * i);
}
int32_t countTrue(const uint8_t* b, int32_t n) { int32_t k = 0; for (int32_t i = 0; i < n; ++i) k += b[i] != 0; return k; }

/* Texts. */
void upcase(char* s) { for (; *s; ++s) if (*s >= 'a' && *s <= 'z') *s = (char)(*s - 32); }
void cutAt3(char* s) { if (strlen(s) > 3) s[3] = 0; }
int32_t textLengths(char** strs, int32_t n) { int32_t k = 0; for (int32_t i = 0; i < n; ++i) k += (int32_t)strlen(strs[i]); return k; }

/* Floating point. */
double divideByZero(double a) { volatile double z = 0; return a / z; }
void unmaskDivision(void) { feenableexcept(FE_DIVBYZERO); fesetround(FE_UPWARD); }

/* Variables of every kind. */
uint8_t dvUChar = 255;
int16_t dvShort = -32768;
uint16_t dvUShort = 32768;
int32_t dvLong = -1;
uint32_t dvULong = 0xFFFFFFFFu;
float dvFloat = 0.1f;
cplx dvComplex = {1.5, -2.5};

/* A structure: packed, as the callers lay it. */
#pragma pack(push, 1)
struct record {
    int8_t c;
    double d;
    int32_t a[3];
    int32_t* p;
    char name[8];
};
#pragma pack(pop)

double useRecord(struct record* r) {
    double s = r->c + r->d + r->a[0] + r->a[1] + r->a[2] + *r->p;
    r->c = -1;
    r->d = 0.5;
    r->a[1] = 77;
    *r->p = 5;
    memcpy(r->name, "ABCDEFGH", 8);
    return s;
}
int32_t recordSize(void) { return (int32_t)sizeof(struct record); }

/* Callbacks. */
double applyTwice(double (*fn)(double), double x) { return fn(fn(x)); }
int32_t callWithRef(int32_t (*fn)(int32_t*, double), int32_t* out) {
    int32_t v = 7;
    int32_t r = fn(&v, 0.5);
    *out = v;
    return r;
}

#pragma pack(push, 1)
struct cbrec {
    int32_t a;
    double d;
    int32_t b;
};
#pragma pack(pop)

double callWithRecord(double (*fn)(struct cbrec*)) {
    struct cbrec r = {1, 2.5, 3};
    return fn(&r);
}
double callWithArray(double (*fn)(int32_t, double*), int32_t n) {
    double v[3] = {1, 2, 3};
    return fn(n, v);
}
double callWithNull(double (*fn)(int32_t, double*)) { return fn(2, 0); }

/* A structure of one sized text field: zero bytes * 100 + characters before the first zero. */
int32_t fieldInfo(const char* field) {
    int32_t zeros = 0, len = 0;
    while (len < 8 && field[len]) ++len;
    for (int32_t i = 0; i < 8; ++i) zeros += field[i] == 0;
    return zeros * 100 + len;
}

/* Callback results of every kind, widened to a double here. */
double kindChar(int8_t (*fn)(double), double x) { return fn(x); }
double kindUChar(uint8_t (*fn)(double), double x) { return fn(x); }
double kindShort(int16_t (*fn)(double), double x) { return fn(x); }
double kindUShort(uint16_t (*fn)(double), double x) { return fn(x); }
double kindLong(int32_t (*fn)(double), double x) { return fn(x); }
double kindULong(uint32_t (*fn)(double), double x) { return fn(x); }
double kindFloat(float (*fn)(double), double x) { return fn(x); }
double kindComplex(cplx (*fn)(double), double x) { cplx z = fn(x); return z.re * 1000 + z.im; }

/* Callbacks that fill the library's memory. */
int32_t callToFill(void (*fn)(int32_t n, int32_t* v)) {
    int32_t v[4] = {0, 0, 0, 0};
    fn(4, v);
    return v[0] + 10 * v[3];
}
int32_t callWithText(int32_t (*fn)(char* s)) {
    char buffer[16] = "hello";
    buffer[7] = 'X';   /* beyond the text's room: must survive */
    const int32_t r = fn(buffer);
    return (int32_t)strlen(buffer) * 100 + (buffer[7] == 'X') * 10 + r;
}

/* An array of texts passed to a callback: rows of 8 bytes, each holding a short text. */
int32_t callWithTexts(int32_t (*fn)(int32_t n, char** rows)) {
    char a[8] = "ab", b[8] = "cdef";
    a[5] = 'X';
    char* rows[2] = {a, b};
    const int32_t r = fn(2, rows);
    return (int32_t)(strlen(a) * 1000 + strlen(b) * 100 + (a[5] == 'X') * 10 + r);
}

/* A callback made on a thread of the library's own. */
#include <pthread.h>
struct threadCall {
    double (*fn)(double);
    double x, result;
};
static void* runOnThread(void* p) {
    struct threadCall* c = (struct threadCall*)p;
    c->result = c->fn(c->x);
    return 0;
}
double callFromThread(double (*fn)(double), double x) {
    struct threadCall c = {fn, x, -1};
    pthread_t t;
    if (pthread_create(&t, 0, runOnThread, &c) != 0) return -2;
    pthread_join(t, 0);
    return c.result;
}

/* Overwrites the address member of a structure {LONG &p, LONG &q}. */
void clobberAddress(void** r) { r[0] = 0; }
