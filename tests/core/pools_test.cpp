/*
 * Checks the intrusive list and the three pools built for reuse: one of plain scene objects, one
 * of a single component type, and a collection that finds its pools by name or id. PooledSpark
 * writes down each pool hook it receives, so a test can compare the whole story of one instance.
 * Names turns a list into a string, which makes both order and count visible in one comparison.
 */
#include "core/pools/pool.h"
#include "core/pools/pool_collection.h"
#include "listener.h"

namespace {

using Qel::Core::IntrusiveList;
using Qel::Pool::PoolCollection;
using Qel::Pool::PoolOf;

// The list links live in the object itself, through IntrusiveListNode, so linking a spark changes
// the spark.
struct PooledSpark : IntrusiveListNode<PooledSpark>,
                     Qel::Pool::IPoolObject<PooledSpark>,
                     Qel::Pool::IPoolCollectionObject<PooledSpark> {
    void OnInstantiation() override { story += "made "; }
    void OnRequested() override { story += "taken "; }
    void OnFreed() override { story += "freed "; }
    void OnDestroy() override {
        // Sparks added straight to a stage belong to no PoolOf, hence the test. Those that do must
        // report their end, or the pool would go on counting them in its capacity.
        if (Pool()) Pool()->OnDestroyed(*this);
    }

    std::string story;
};
ENGINE_TYPE(PooledSpark);

std::string Names(const IntrusiveList<PooledSpark>& list) {
    std::string names;
    list.ForEach([&](const PooledSpark& spark) { names += spark.Owner().Name(); });
    return names;
}

TEST(IntrusiveList, LinksUnlinksAndWalks) {
    test::Stage stage;
    auto &a = stage.Add<PooledSpark>("A"), &b = stage.Add<PooledSpark>("B"), &c = stage.Add<PooledSpark>("C");
    IntrusiveList<PooledSpark> list;
    for (PooledSpark* each : {&a, &b, &c}) list.Add(*each);
    EXPECT_TRUE(list.Remove(b));
    // Removing what isn't linked answers false and is no error.
    EXPECT_FALSE(list.Remove(b) || list.Contains(b));
    // A spark that comes back goes to the tail, not to its old place, so ABC becomes ACB.
    list.Add(b);
    EXPECT_EQ(Names(list), "ACB");

    std::array<engine::Ref<PooledSpark>, 4> copy;
    // Three sparks from index 1 fill slots 1 to 3 exactly. From index 2 one slot is wanting, and
    // CopyTo throws.
    list.CopyTo(copy, 1);
    EXPECT_EQ(copy[3], &b);
    EXPECT_THROW(list.CopyTo(copy, 2), engine::Error);

    auto walk = list.GetEnumerator();
    while (walk.MoveNext()) continue;
    // Once the walk has run off the end, one more MoveNext starts over at the head.
    walk.MoveNext();
    EXPECT_EQ(walk.Current(), &a);

    // Removing a spark clears its own links, so the walk has nowhere to go after A, and C and B
    // stay listed.
    for (PooledSpark& spark : list) list.Remove(spark);  // Which ends the walk.
    EXPECT_EQ(Names(list), "CB");
    list.Clear();
    EXPECT_FALSE(list.Head() || list.Tail() || list.Count() || list.Remove(c));
}

TEST(Pool, HandsOutEachFreeObjectOnce) {
    test::Stage stage;
    Pool pool(5);
    EXPECT_FALSE(pool.GetFreeObject());
    const auto parent = engine::CreateObject("Parent");
    for (int i = 0; i < 5; ++i) pool.AddObject(*engine::CreateObject(std::to_string(i), parent));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(pool.GetFreeObject());
    EXPECT_FALSE(pool.GetFreeObject());

    engine::SceneObject& third = parent->Child(3);
    // All five are handed out by now, so this is the only free one and the next request must
    // return it. Giving it back also takes it from under its parent.
    pool.SetFreeObject(third);
    EXPECT_FALSE(third.Parent());
    EXPECT_EQ(pool.GetFreeObject(), &third);
    // The parent was never added to the pool. Handing it in is reported as an assertion rather
    // than thrown.
    pool.SetFreeObject(*parent);
    ExpectAssertion(stage.log, "\"Parent\" not found in this pool");
}

TEST(PoolOf, GrowsReusesAndShrinks) {
    test::Stage stage;
    PoolOf<PooledSpark> pool(*engine::Assets().CreateTemplate("Spark")->AddComponent<PooledSpark>(), true);
    PooledSpark& spark = pool.Get();
    // The first Get on the empty pool makes eight sparks and hands out one, which leaves seven
    // free.
    EXPECT_EQ(pool.FreeList().Count(), 7);
    EXPECT_TRUE(spark.Owner().IsActive());
    pool.Free(spark);
    // The second Free has no effect: the story below holds a single "freed".
    pool.Free(spark);
    EXPECT_FALSE(spark.Owner().IsActive());
    EXPECT_EQ(&pool.Get(), &spark);
    EXPECT_EQ(spark.story, "made taken freed taken ");

    for (int i = 0; i < 8; ++i) pool.Get();
    // One spark is in use and eight more are asked for. The ninth exceeds the capacity of 8, and
    // the pool grows to 24.
    EXPECT_EQ(pool.Capacity(), 24);
    const engine::Ref<PooledSpark> spare = pool.FreeList().Head();
    // Shrinking can only drop free sparks. Nine are in use, so the capacity stops there instead of
    // at 2, and destroying one of the nine brings it to 8.
    pool.SetCapacity(2);
    engine::Destroy(spark.Owner());
    stage.Frames();
    EXPECT_FALSE(spare);
    EXPECT_EQ(pool.Capacity(), 8);
}

TEST(PoolCollection, ReusesNamesAndIdsAndKeepsItsPoolsAsItGrows) {
    test::Stage stage;
    PoolCollection<PooledSpark> pools;
    pools.Initialize();
    PooledSpark& first = stage.Add<PooledSpark>("0");
    pools.RegisterInstance(first, 3);
    // The 3 asks for three idle copies, and each bears the name of its original.
    EXPECT_EQ(Names(*pools.GetInactiveList(first)), "000");
    const engine::Ref<PooledSpark> early = pools.Instantiate("0");
    EXPECT_THROW(pools.RegisterInstance(stage.Add<PooledSpark>("0")), engine::Error);
    // Ids are given in order from 0, which went to the first spark. Nineteen more pools make the
    // collection grow while early still refers to it.
    for (std::uint32_t id = 1; id < 20; ++id) {
        EXPECT_EQ(pools.RegisterInstance(stage.Add<PooledSpark>(std::to_string(id))), id);
    }
    EXPECT_TRUE(early->PoolCollection()->Free(*early));
    // The id stands in the upper 32 bits of a key. The lower half is zero for this first instance
    // of pool 19.
    EXPECT_EQ(pools.GetObjectKey(*pools.Instantiate(19)), std::uint64_t{19} << 32);

    const engine::Ref<PooledSpark> orphan = pools.Instantiate(3);
    pools.Unregister(3);
    // Once unregistered, the pool is found neither by name nor by id, and an instance it had
    // handed out can't be freed into it.
    EXPECT_FALSE(pools.Instantiate("3") || pools.GetActiveList(3) || pools.Free(*orphan));
    // The id given up is the one handed out next, so an id kept past Unregister may come to mean
    // another pool.
    EXPECT_EQ(pools.RegisterInstance(stage.Add<PooledSpark>("3")), 3u);
}

TEST(PoolCollection, AWalkMayFreeWhatItMeets) {
    test::Stage stage;
    PoolCollection<PooledSpark> pools;
    pools.Initialize();
    for (const char* name : {"A", "Idle", "B"}) pools.RegisterInstance(stage.Add<PooledSpark>(name));
    for (const char* name : {"B", "A", "A", "B", "A", "B"}) pools.Instantiate(name);

    std::string met;
    for (PooledSpark& spark : pools) {
        met += spark.Owner().Name();
        // The walk goes pool by pool in order of registration, passing over Idle, which has
        // nothing active. Each spark frees itself, except that the first B frees the B after it.
        // That one must not be met, so six active sparks give five names.
        pools.Free(met == "AAAB" ? *spark.next : spark);
    }
    EXPECT_EQ(met, "AAABB");
}

}  // namespace
