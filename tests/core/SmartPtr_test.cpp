/*
 * Checks counted pointers with one small payload type whose destructor bumps a counter owned by
 * the test, which shows when an object dies. The count lives inside the object and starts at 0;
 * the first pointer to hold it makes it 1. SharedPtr adds copy-on-write: asking for writable
 * access clones an object that has other owners.
 */
#include "core/RefCounted.h"
#include "core/SharedPtr.h"
#include "core/SmartPtr.h"

#include <gtest/gtest.h>

namespace {

using Tavil::RefCountedMT;
using Tavil::SharedPtr;
using Tavil::SmartPtr;

struct Tracked : RefCountedMT {
    explicit Tracked(int v, int* deaths = nullptr) : value(v), deaths(deaths) {}
    Tracked(const Tracked&) = default;
    // Compares the value alone, so two separate objects built from the same number have equal
    // content.
    bool operator==(const Tracked& other) const { return value == other.value; }
    ~Tracked() override
    {
        if (deaths)
            ++*deaths;
    }
    int value;
    int* deaths;
};

TEST(RefCounted, StartsUnownedAndCopiesStartUnowned)
{
    Tracked a(1);
    EXPECT_EQ(a.refCount(), 0);
    a.incRef();
    Tracked b(a);
    EXPECT_EQ(b.refCount(), 0);
    EXPECT_EQ(a.refCount(), 1);
    b = a;   // assignment leaves both counts alone
    EXPECT_EQ(b.refCount(), 0);
    EXPECT_EQ(a.refCount(), 1);
}

TEST(SmartPtr, LastReferenceDeletes)
{
    int deaths = 0;
    {
        SmartPtr<Tracked> p(new Tracked(1, &deaths));
        EXPECT_EQ(p->refCount(), 1);
        {
            SmartPtr<Tracked> q = p;
            EXPECT_EQ(p->refCount(), 2);
        }
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(SmartPtr, SelfAssignmentKeepsObject)
{
    int deaths = 0;
    SmartPtr<Tracked> p(new Tracked(1, &deaths));
    SmartPtr<Tracked>& alias = p;
    // With a count of 1, dropping the old reference before taking the new one would delete the
    // very object being assigned. Resetting p to its own raw pointer carries the same risk.
    p = alias;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(p->refCount(), 1);
    p.reset(p.get());
    EXPECT_EQ(deaths, 0);
    p.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(SharedPtr, RwOnSoleOwnerDoesNotClone)
{
    SharedPtr<Tracked> p(new Tracked(7));
    const Tracked* before = p.get();
    EXPECT_EQ(p.rw(), before);
}

TEST(SharedPtr, RwOnSharedObjectDetaches)
{
    SharedPtr<Tracked> p(new Tracked(7));
    SharedPtr<Tracked> q = p;
    EXPECT_EQ(p->refCount(), 2);
    // At a count of 2, rw() moves p to a copy and gives up its share of the original, so q still
    // reads 7.
    p.rw()->value = 8;
    EXPECT_NE(p.get(), q.get());
    EXPECT_EQ(q->value, 7);
    EXPECT_EQ(p->value, 8);
    EXPECT_EQ(p->refCount(), 1);
    EXPECT_EQ(q->refCount(), 1);
}

TEST(SharedPtr, NullHandling)
{
    SharedPtr<Tracked> a, b;
    EXPECT_EQ(a.rw(), nullptr);
    EXPECT_TRUE(a.isEqualContent(b));
    SharedPtr<Tracked> c(new Tracked(1));
    EXPECT_FALSE(a.isEqualContent(c));
    EXPECT_FALSE(c.isEqualContent(a));
    EXPECT_TRUE(c.isEqualContent(c));
    SharedPtr<Tracked> d(new Tracked(1)), e(new Tracked(2));
    EXPECT_TRUE(c.isEqualContent(d));
    EXPECT_FALSE(c.isEqualContent(e));
}

} // namespace
